// Holds the write lock of an SQLite file for a while, as another program that writes does:
//   sqlite-lock-holder FILE MILLISECONDS
// Prints "locked" once it holds the lock, then ends its transaction when the time is up.
#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: sqlite-lock-holder FILE MILLISECONDS\n");
        return 2;
    }
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holder"));
        db.setDatabaseName(args[1]);
        if (db.open()) {
            QSqlQuery q(db);
            ok = q.exec(QStringLiteral("BEGIN IMMEDIATE"));
            if (ok) {
                std::printf("locked\n");
                std::fflush(stdout);
                QThread::msleep(args[2].toULong());
                q.exec(QStringLiteral("ROLLBACK"));
            } else {
                std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
            }
        } else {
            std::fprintf(stderr, "%s\n", qPrintable(db.lastError().text()));
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("holder"));
    return ok ? 0 : 1;
}
