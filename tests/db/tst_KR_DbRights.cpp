#include "KR_DbTestUtil.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QTest>

#include <optional>
#include <utility>

// Each program's SQL against the rights scripts/db.sh gives its account: the
// routines, views and tables that the program's code names (in its string
// literals) must each carry the account's right, whatever the other tests
// run. A program's code is what its entry files include, header and source,
// with every file that defines members of a class those files declare (a
// page's members spread over several files, each with its own includes),
// and of a file only the functions that code reaches: members of its
// classes, and free functions named by code already counted.
// A statement is its string literals joined as the compiler joins them. A
// table counts where a statement reads it (FROM, JOIN), writes it (INSERT or
// REPLACE INTO, UPDATE, DELETE FROM; an upsert's ON DUPLICATE KEY UPDATE
// reads and updates) or empties it (TRUNCATE: the DROP right), and where a
// table model is set on it (setTable: a model reads its table and writes its
// edits back, all four rights) or looks rows up in it (QSqlRelation: reads).
class tst_KR_DbRights : public QObject
{
    Q_OBJECT

    // A piece of a source file: a top-level function's body, or what lies
    // outside those (a header is one piece).
    struct Piece
    {
        QString file;
        QString function; // empty for the outside of the functions
        bool member = false;
        bool header = false;
        QString text;
    };

    QSqlDatabase var_Admin;
    QString var_Source;
    QHash<QString, QStringList> var_FilesByName; // file name -> paths
    QHash<QString, QStringList> var_MemberFiles; // class name -> source files that define its members
    QHash<QString, QString> var_Routines; // lower-case name -> name, for routines
    QSet<QString> var_Views;
    QSet<QString> var_Tables;

    static QString readText(const QString& pPath)
    {
        QFile file(pPath);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // The class of each top-level member definition of a source file
    // ("Type Class::name(" at the start of a line, as the code is written).
    static QSet<QString> definedClasses(const QString& pText)
    {
        static const QRegularExpression qualified(QStringLiteral("(\\w+)::~?\\w+\\s*$"));
        QSet<QString> classes;
        for (const QString& line : pText.split(QLatin1Char('\n'))) {
            const QChar first = line.isEmpty() ? QChar() : line.at(0);
            if (!(first.isLetter() || first == QLatin1Char('_')) || !line.contains(QLatin1Char('(')))
                continue;
            const auto match = qualified.match(line.left(line.indexOf(QLatin1Char('('))));
            if (match.hasMatch())
                classes.insert(match.captured(1));
        }
        return classes;
    }

    // The classes a file declares (not those it only names ahead).
    static QSet<QString> declaredClasses(const QString& pText)
    {
        static const QRegularExpression declaration(
            QStringLiteral("^\\s*(?:class|struct)\\s+(?:\\w+_EXPORT\\s+)?(\\w+)\\s*(?:final\\s*)?(?=:[^:]|\\{|$)"),
            QRegularExpression::MultilineOption);
        QSet<QString> classes;
        auto it = declaration.globalMatch(pText);
        while (it.hasNext())
            classes.insert(it.next().captured(1));
        return classes;
    }

    // The files that the entry files include, directly or not, with the
    // source file of each header included and every source file that
    // defines members of a class they declare.
    QStringList closure(const QStringList& pEntries) const
    {
        static const QRegularExpression include(QStringLiteral("^#include \"([^\"]+)\""), QRegularExpression::MultilineOption);
        QSet<QString> seen;
        QStringList todo;
        for (const QString& entry : pEntries)
            todo << var_Source + QLatin1Char('/') + entry;
        while (!todo.isEmpty()) {
            const QString path = todo.takeLast();
            if (seen.contains(path))
                continue;
            seen.insert(path);
            const QString text = readText(path);
            for (const QString& name : declaredClasses(text))
                todo << var_MemberFiles.value(name);
            auto it = include.globalMatch(text);
            while (it.hasNext()) {
                const QString name = QFileInfo(it.next().captured(1)).fileName();
                for (const QString& found : var_FilesByName.value(name)) {
                    todo << found;
                    const QString source = found.left(found.size() - 2) + QStringLiteral(".cpp");
                    if (found.endsWith(QLatin1String(".h")) && QFileInfo::exists(source))
                        todo << source;
                }
            }
        }
        QStringList files(seen.begin(), seen.end());
        files.sort();
        return files;
    }

    // A source file cut at its top-level function bodies ("{" and "}" at the
    // start of a line, as the code is written).
    static QList<Piece> pieces(const QString& pPath)
    {
        const QString text = readText(pPath);
        if (pPath.endsWith(QLatin1String(".h")))
            return {{pPath, QString(), false, true, text}};
        static const QRegularExpression declaration(QStringLiteral("^(namespace|class|struct|enum|using|template|typedef)\\b"));
        static const QRegularExpression name(QStringLiteral("(~?[A-Za-z_][\\w:~]*)\\s*$"));
        QList<Piece> result;
        QStringList outside;
        std::optional<Piece> pending;
        std::optional<Piece> body;
        QStringList bodyLines;
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            if (body) {
                if (line == QLatin1String("}")) {
                    body->text = bodyLines.join(QLatin1Char('\n'));
                    result << *body;
                    body.reset();
                } else {
                    bodyLines << line;
                }
                continue;
            }
            if (line == QLatin1String("{") && pending) {
                body = pending;
                pending.reset();
                bodyLines.clear();
                continue;
            }
            const QChar first = line.isEmpty() ? QChar() : line.at(0);
            if (first.isLetter() || first == QLatin1Char('_') || first == QLatin1Char('~')) {
                if (declaration.match(line).hasMatch() || line.trimmed().endsWith(QLatin1Char(';'))) {
                    pending.reset();
                } else if (line.contains(QLatin1Char('('))) {
                    const auto match = name.match(line.left(line.indexOf(QLatin1Char('('))));
                    if (match.hasMatch()) {
                        const QString qualified = match.captured(1);
                        pending = Piece{pPath, qualified.section(QStringLiteral("::"), -1), qualified.contains(QStringLiteral("::")),
                                        false, QString()};
                        continue;
                    }
                }
            }
            outside << line;
        }
        result << Piece{pPath, QString(), false, false, outside.join(QLatin1Char('\n'))};
        return result;
    }

    // "object (RIGHT)" -> the files that name it, for the code of the files.
    QMap<QString, QSet<QString>> needs(const QStringList& pFiles) const
    {
        QList<Piece> all;
        for (const QString& file : pFiles)
            all << pieces(file);
        QList<bool> counted;
        for (const Piece& piece : all)
            counted << (piece.function.isEmpty() || piece.member);
        for (bool changed = true; changed;) {
            changed = false;
            for (int i = 0; i < all.size(); ++i) {
                if (counted.at(i))
                    continue;
                const QRegularExpression word(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(all.at(i).function)));
                for (int j = 0; j < all.size(); ++j) {
                    if (j != i && counted.at(j) && !all.at(j).header && word.match(all.at(j).text).hasMatch()) {
                        counted[i] = true;
                        changed = true;
                        break;
                    }
                }
            }
        }

        // A run of literals with only white space between them is one
        // statement.
        static const QRegularExpression statement(
            QStringLiteral("\"(?:[^\"\\\\\\n]|\\\\.)*\"(?:\\s*\"(?:[^\"\\\\\\n]|\\\\.)*\")*"));
        static const QRegularExpression literal(QStringLiteral("\"((?:[^\"\\\\\\n]|\\\\.)*)\""));
        static const QRegularExpression identifier(QStringLiteral("[A-Za-z_]\\w*"));
        static const QRegularExpression table(
            QStringLiteral("\\b(DELETE\\s+FROM|FROM|JOIN|INTO|(?<!KEY )UPDATE|TRUNCATE(?:\\s+TABLE)?)\\s+"
                           "(?:`?(?:%\\d|\\w+)`?\\.)?`?(\\w+)`?"),
            QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression upsert(QStringLiteral("\\bON\\s+DUPLICATE\\s+KEY\\s+UPDATE\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression replace(QStringLiteral("\\bREPLACE\\s+(?:INTO\\s+)?$"), QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression model(
            QStringLiteral("\\b(setTable|QSqlRelation)\\s*\\(\\s*(?:(?:QStringLiteral|QLatin1String|QString::fromLatin1)\\s*\\(\\s*)?"
                           "\"(\\w+)\""));
        QMap<QString, QSet<QString>> result;
        for (int i = 0; i < all.size(); ++i) {
            if (!counted.at(i))
                continue;
            const QString file = QDir(var_Source).relativeFilePath(all.at(i).file);
            const auto need = [&](const QString& pTable, const QString& pRight) {
                if (var_Tables.contains(pTable))
                    result[pTable + QStringLiteral(" (%1)").arg(pRight)].insert(file);
            };
            auto models = model.globalMatch(all.at(i).text);
            while (models.hasNext()) {
                const auto match = models.next();
                const QStringList rights = match.captured(1) == QLatin1String("setTable")
                                               ? QStringList{QStringLiteral("SELECT"), QStringLiteral("INSERT"),
                                                             QStringLiteral("UPDATE"), QStringLiteral("DELETE")}
                                               : QStringList{QStringLiteral("SELECT")};
                for (const QString& right : rights)
                    need(match.captured(2), right);
            }
            auto statements = statement.globalMatch(all.at(i).text);
            while (statements.hasNext()) {
                QString sql;
                auto literals = literal.globalMatch(statements.next().captured(0));
                while (literals.hasNext())
                    sql += literals.next().captured(1);
                auto words = identifier.globalMatch(sql);
                while (words.hasNext()) {
                    const QString word = words.next().captured(0);
                    if (var_Routines.contains(word.toLower()))
                        result[word + QStringLiteral(" (EXECUTE)")].insert(file);
                    else if (var_Views.contains(word))
                        result[word + QStringLiteral(" (SELECT)")].insert(file);
                }
                auto tables = table.globalMatch(sql);
                while (tables.hasNext()) {
                    const auto match = tables.next();
                    const QString name = match.captured(2);
                    const QString verb = match.captured(1).toUpper();
                    if (verb.startsWith(QLatin1String("DELETE"))) {
                        need(name, QStringLiteral("DELETE"));
                    } else if (verb.startsWith(QLatin1String("TRUNCATE"))) {
                        need(name, QStringLiteral("DROP"));
                    } else if (verb == QLatin1String("INTO")) {
                        need(name, QStringLiteral("INSERT"));
                        // REPLACE deletes the row it replaces; an upsert
                        // reads the row it updates.
                        if (replace.match(sql.left(match.capturedStart(1))).hasMatch())
                            need(name, QStringLiteral("DELETE"));
                        if (upsert.match(sql, match.capturedEnd(0)).hasMatch()) {
                            need(name, QStringLiteral("UPDATE"));
                            need(name, QStringLiteral("SELECT"));
                        }
                    } else {
                        need(name, verb == QLatin1String("UPDATE") ? QStringLiteral("UPDATE") : QStringLiteral("SELECT"));
                    }
                }
            }
        }
        return result;
    }

    // "object (RIGHT)" for every right the account holds on the schema.
    QSet<QString> granted(const QString& pAccount)
    {
        QSet<QString> rights;
        QSqlQuery query(var_Admin);
        const QString schema = KR_TestDb::schema();
        if (KR_DbTest::exec(query, QStringLiteral("SELECT Routine_name, Proc_priv FROM mysql.procs_priv WHERE User = ? AND Db = ?"),
                            {pAccount, schema})) {
            while (query.next()) {
                if (query.value(1).toString().split(QLatin1Char(',')).contains(QStringLiteral("Execute")))
                    rights << var_Routines.value(query.value(0).toString().toLower()) + QStringLiteral(" (EXECUTE)");
            }
        }
        if (KR_DbTest::exec(query, QStringLiteral("SELECT Table_name, Table_priv FROM mysql.tables_priv WHERE User = ? AND Db = ?"),
                            {pAccount, schema})) {
            while (query.next()) {
                for (const QString& right : query.value(1).toString().split(QLatin1Char(','), Qt::SkipEmptyParts))
                    rights << query.value(0).toString() + QStringLiteral(" (%1)").arg(right.toUpper());
            }
        }
        return rights;
    }

private slots:
    void initTestCase()
    {
        KR_REQUIRE_DB();
        var_Source = KR_TestDb::env("KR_SOURCE_DIR");
        QVERIFY(QFileInfo(var_Source + QStringLiteral("/scripts/db.sh")).isFile());
        QString error;
        var_Admin = KR_TestDb::open(QStringLiteral("tst_rights_admin"), KR_TestDb::schema(), &error);
        QVERIFY2(var_Admin.isOpen(), qPrintable(error));
        QSqlQuery query(var_Admin);
        QVERIFY(KR_DbTest::exec(query, QStringLiteral("SELECT ROUTINE_NAME FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = ?"),
                                {KR_TestDb::schema()}));
        while (query.next())
            var_Routines.insert(query.value(0).toString().toLower(), query.value(0).toString());
        QVERIFY(KR_DbTest::exec(query, QStringLiteral("SELECT TABLE_NAME, TABLE_TYPE FROM information_schema.TABLES WHERE TABLE_SCHEMA = ?"),
                                {KR_TestDb::schema()}));
        while (query.next())
            (query.value(1).toString() == QLatin1String("VIEW") ? var_Views : var_Tables).insert(query.value(0).toString());
        QVERIFY(!var_Routines.isEmpty() && !var_Views.isEmpty() && !var_Tables.isEmpty());
        for (const QString& folder : {QStringLiteral("server"), QStringLiteral("library"), QStringLiteral("module"), QStringLiteral("gui")}) {
            QDirIterator it(var_Source + QLatin1Char('/') + folder, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                var_FilesByName[QFileInfo(path).fileName()] << path;
                if (path.endsWith(QLatin1String(".cpp"))) {
                    for (const QString& name : definedClasses(readText(path)))
                        var_MemberFiles[name] << path;
                }
            }
        }
    }

    void programsHaveTheirRights_data()
    {
        QTest::addColumn<QString>("profile"); // of mysql_accounts, or empty for the server's account
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("sure"); // objects the program is known to use, so the scan stays alive
        QTest::newRow("server") << QString()
                                << QStringList{QStringLiteral("server/main.cpp"), QStringLiteral("module/entry/TovikQuenlow_CLI.cpp")}
                                << QStringList{QStringLiteral("proc_get_user_by_name (EXECUTE)"),
                                               QStringLiteral("proc_Feeder_ChangeLine (EXECUTE)"),
                                               QStringLiteral("view_nestedslabs_place (SELECT)"),
                                               QStringLiteral("cutting_programs (INSERT)"),
                                               // the journal emptied at start (TRUNCATE)
                                               QStringLiteral("manifest_activity (DROP)")};
        QTest::newRow("office client") << QStringLiteral("OFFICE")
                                       << QStringList{QStringLiteral("gui/main_Client.cpp"),
                                                      QStringLiteral("module/entry/TovikQuenlow_GUI_Client.cpp")}
                                       << QStringList{QStringLiteral("func_minix_colours (EXECUTE)"),
                                                      QStringLiteral("proc_Feeder_ChangeLine (EXECUTE)"),
                                                      // the nesting save, in a file of the page's own
                                                      QStringLiteral("proc_Nesting_AddSlabData (EXECUTE)"),
                                                      QStringLiteral("cutting_programs (UPDATE)"),
                                                      QStringLiteral("func_CheckSlabID (EXECUTE)"),
                                                      // the slab catalogue's table models
                                                      QStringLiteral("slabs (DELETE)"),
                                                      QStringLiteral("colours (INSERT)")};
        const QString terminal = QStringLiteral("gui/main_Terminal.cpp");
        QTest::newRow("line terminal") << QStringLiteral("LINE")
                                       << QStringList{terminal, QStringLiteral("module/entry/TovikQuenlow_GUI_Line.cpp")}
                                       << QStringList{QStringLiteral("proc_Statistic_ProgramInfo (EXECUTE)")};
        QTest::newRow("cnc terminal") << QStringLiteral("CNC")
                                      << QStringList{terminal, QStringLiteral("module/entry/TovikQuenlow_GUI_CNC.cpp")}
                                      << QStringList{QStringLiteral("proc_Scanner_OrderInfo (EXECUTE)")};
        QTest::newRow("info terminal") << QStringLiteral("INFO")
                                       << QStringList{terminal, QStringLiteral("module/entry/TovikQuenlow_GUI_Info.cpp")}
                                       << QStringList{QStringLiteral("view_module_settings (SELECT)")};
    }
    void programsHaveTheirRights()
    {
        QFETCH(QString, profile);
        QFETCH(QStringList, entries);
        QFETCH(QStringList, sure);
        const QString account =
            profile.isEmpty()
                ? KR_TestDb::serverUser()
                : KR_DbTest::scalar(var_Admin, QStringLiteral("SELECT MIN(mysql_user) FROM mysql_accounts WHERE profile = ?"), {profile})
                      .toString();
        QVERIFY2(!account.isEmpty(), qPrintable(profile));
        const QMap<QString, QSet<QString>> used = needs(closure(entries));
        for (const QString& object : sure)
            QVERIFY2(used.contains(object), qPrintable(object + QStringLiteral(" is not found in the code any more")));
        const QSet<QString> rights = granted(account);
        QStringList missing;
        for (auto it = used.begin(); it != used.end(); ++it) {
            if (rights.contains(it.key()))
                continue;
            QStringList files(it.value().begin(), it.value().end());
            files.sort();
            missing << QStringLiteral("%1 for %2, named in %3").arg(it.key(), account, files.join(QStringLiteral(", ")));
        }
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("\n") + missing.join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(tst_KR_DbRights)
#include "tst_KR_DbRights.moc"
