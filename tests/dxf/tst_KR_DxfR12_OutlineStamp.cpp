#include "KR_DxfR12.h"
#include "KR_DxfR12_OutlineStamp.h"

#include <QBrush>
#include <QGraphicsView>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <QTest>

#include <memory>

using Usage = KR_DxfR12_OutlineStamp::Usage;

// The store of outline pictures: what it keeps within its budget, what it
// lets go first, and that it goes with the last viewer.
class tst_KR_DxfR12_OutlineStamp : public QObject
{
    Q_OBJECT

    QImage var_Canvas{32, 32, QImage::Format_ARGB32_Premultiplied};
    std::unique_ptr<QGraphicsView> var_Viewer;
    qsizetype var_Budget = 0;
    // Bytes of a form seen once (its key) and of one with its picture.
    qsizetype var_Seen = 0;
    qsizetype var_Pictured = 0;

    static std::unique_ptr<QGraphicsView> viewer()
    {
        auto view = std::make_unique<QGraphicsView>();
        view->resize(40, 40);
        view->show();
        if (!QTest::qWaitForWindowExposed(view.get()))
            return nullptr;
        KR_DxfR12_OutlineStamp::func_Watch(view.get());
        return view;
    }

    // Paints form pName, a dot of one and a half pixels all forms share but
    // for its colour; true when it came from a picture.
    bool paint(QChar pName)
    {
        QPen pen(QColor(40 + 8 * (pName.unicode() - 'A'), 0, 0));
        pen.setCosmetic(true);
        QPainter painter(&var_Canvas);
        painter.setRenderHint(QPainter::Antialiasing);
        const quint64 before = KR_DxfR12_OutlineStamp::func_Usage().var_PictureHits;
        KR_DxfR12_OutlineStamp::func_Paint(&painter, {QPolygonF(QRectF(10.25, 10.25, 1.5, 1.5))}, Qt::OddEvenFill, pen,
                                           QBrush());
        return KR_DxfR12_OutlineStamp::func_Usage().var_PictureHits > before;
    }

private slots:
    void initTestCase()
    {
        var_Viewer = viewer();
        QVERIFY(var_Viewer);
        paint(QLatin1Char('A'));
        var_Seen = KR_DxfR12_OutlineStamp::func_Usage().var_Bytes;
        paint(QLatin1Char('A'));
        var_Pictured = KR_DxfR12_OutlineStamp::func_Usage().var_Bytes;
        QVERIFY2(var_Seen > 0 && var_Pictured > var_Seen, qPrintable(QStringLiteral("%1 %2").arg(var_Seen).arg(var_Pictured)));
        var_Viewer.reset();
    }

    void init()
    {
        var_Viewer = viewer();
        QVERIFY(var_Viewer);
        var_Budget = KR_DxfR12_OutlineStamp::func_SetBudget(100 * var_Pictured);
    }

    void cleanup()
    {
        KR_DxfR12_OutlineStamp::func_SetBudget(var_Budget);
        var_Viewer.reset();
    }

    // Forms painted in turn ("|" a paint of the viewer) within a budget of
    // forms with pictures (and bytes beside): which came from pictures.
    void eviction_data()
    {
        QTest::addColumn<int>("pictured");
        QTest::addColumn<int>("bytes");
        QTest::addColumn<QString>("forms");
        QTest::addColumn<QString>("fromPictures");
        QTest::newRow("a form seen again is pictured") << 100 << 0 << "AAA|A" << "-++|+";
        QTest::newRow("keys count in the budget") << 1 << -1 << "AA|A" << "--|-";
        QTest::newRow("least recently used goes first") << 2 << 0 << "AABB|A|CC|AB" << "-+-+|+|-+|+-";
        QTest::newRow("the current paint keeps what it uses") << 2 << 0 << "AABBCCAB" << "-+-+--++";
        QTest::newRow("a later paint makes room") << 2 << 0 << "AABB|CCAB" << "-+-+|-+--";
    }

    void eviction()
    {
        QFETCH(int, pictured);
        QFETCH(int, bytes);
        QFETCH(QString, forms);
        KR_DxfR12_OutlineStamp::func_SetBudget(pictured * var_Pictured + bytes);
        QString painted;
        for (const QChar form : std::as_const(forms)) {
            if (form == QLatin1Char('|')) {
                var_Viewer->viewport()->repaint();
                painted += form;
            } else {
                painted += paint(form) ? QLatin1Char('+') : QLatin1Char('-');
            }
            QVERIFY(KR_DxfR12_OutlineStamp::func_Usage().var_Bytes <= pictured * var_Pictured + bytes);
        }
        QTEST(painted, "fromPictures");
    }

    // The store is freed once the last viewer watching it is gone, a
    // drawing's view among them.
    void freedWithTheLastViewer()
    {
        auto other = std::make_unique<QGraphicsView>();
        KR_DxfR12 drawing;
        drawing.func_SetGraphicsView(other.get());
        for (const char* form : {"A", "A", "B"})
            paint(QLatin1Char(*form));
        var_Viewer.reset();
        Usage usage = KR_DxfR12_OutlineStamp::func_Usage();
        QCOMPARE(usage.var_Forms, 2);
        QCOMPARE(usage.var_Pictures, 1);
        QCOMPARE(usage.var_Bytes, var_Pictured + var_Seen);
        drawing.func_SetGraphicsView(nullptr);
        other.reset();
        usage = KR_DxfR12_OutlineStamp::func_Usage();
        QCOMPARE(usage.var_Forms, 0);
        QCOMPARE(usage.var_Pictures, 0);
        QCOMPARE(usage.var_Bytes, 0);
        QVERIFY(!paint(QLatin1Char('A')));
    }
};

QTEST_MAIN(tst_KR_DxfR12_OutlineStamp)
#include "tst_KR_DxfR12_OutlineStamp.moc"
