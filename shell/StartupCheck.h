#pragma once

#include <QString>
#include <memory>

namespace datastore {
class DataSource;
}

// What a program needs before its first window opens: a data folder it can write (with its
// "Site.ini", written with the defaults when missing) and a database that opens. When either
// fails the program says so once, naming the folder or the data source and the reason, and
// ends; nothing after it would work.
class StartupCheck
{
public:
    enum : unsigned
    {
        kFolderNotWritable = 64600, // "De gegevensmap %s kan niet beschreven worden:\n\r%s"
        kOdbcHint = 64601,          // "Controleer in de ODBC-koppeling of koppeling bestaat."
        kProgramEnds = 64602,       // "%s wordt afgesloten."
    };

    StartupCheck(QString folder, std::shared_ptr<datastore::DataSource> source);

    // False with the whole message in message.
    bool Run(QString* message) const;

private:
    bool FolderWritable(QString* reason) const;

    QString m_folder;
    std::shared_ptr<datastore::DataSource> m_source;
};
