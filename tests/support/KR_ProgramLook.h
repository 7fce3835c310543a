#ifndef KR_PROGRAMLOOK_H
#define KR_PROGRAMLOOK_H

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QScopeGuard>
#include <QStyle>

namespace KR_ProgramLook
{
// The programs' own look (Fusion, 8 points, the default style sheet) until
// the guard ends.
inline auto programLook()
{
    const QFont font = QApplication::font();
    QFont small = font;
    small.setPointSize(8);
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setFont(small);
    QFile sheet(qEnvironmentVariable("KR_SOURCE_DIR") + QStringLiteral("/resources/stylesheets/default.qss"));
    if (sheet.open(QIODevice::ReadOnly))
        qApp->setStyleSheet(QString::fromUtf8(sheet.readAll()));
    return qScopeGuard([font]() {
        qApp->setStyleSheet(QString());
        QApplication::setFont(font);
    });
}
} // namespace KR_ProgramLook

#endif // KR_PROGRAMLOOK_H
