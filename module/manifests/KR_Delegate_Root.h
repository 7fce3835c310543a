#ifndef KR_DELEGATE_ROOT_H
#define KR_DELEGATE_ROOT_H

#include "KR_Delegate_Base.h"

namespace Manifests
{
// The delegate of column 0 of both views.
class TQUENLOW_EXPORT KR_Delegate_Root : public KR_Delegate_Base
{
    Q_OBJECT

public:
    explicit KR_Delegate_Root(QObject* parent = nullptr);
};
} // namespace Manifests

#endif // KR_DELEGATE_ROOT_H
