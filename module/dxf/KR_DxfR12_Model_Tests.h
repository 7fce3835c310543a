#ifndef KR_DXFR12_MODEL_TESTS_H
#define KR_DXFR12_MODEL_TESTS_H

#include <QStandardItemModel>

// The drawing tests of a part drawing: result, name and message per test.
class KR_DxfR12_Model_Tests : public QStandardItemModel
{
    Q_OBJECT

public:
    explicit KR_DxfR12_Model_Tests(QObject* pParent = nullptr);
};

#endif // KR_DXFR12_MODEL_TESTS_H
