#pragma once

#include "converter/ConversionProgress.h"
#include "converter/SourceDatabase.h"
#include "converter/SourceVersion.h"
#include "converter/TargetDatabase.h"

#include <QString>
#include <memory>
#include <optional>

class QWidget;

namespace datastore {
class DataSource;
}

namespace converter {

class RowPlan;
class SourceRows;
class TargetRows;

// One conversion: the older database of the chosen version copied into the current one, its
// installations with their column mapping and nine tables with their ids, then the version
// row. Everything is written in one transaction, committed after the version row; a stop rolls
// it all back and says why in a box captioned "Conversie".
class ConversionRun
{
public:
    // sourceConnect: where the older database is (SourceDatabase); folder: the data folder a
    // relative SQLite path starts from.
    ConversionRun(std::shared_ptr<datastore::DataSource> target, const SourceVersion& version,
                  QString sourceConnect, QString folder, ConversionProgress& progress,
                  QWidget* parent = nullptr);

    // True when the conversion was committed (after the success message).
    bool run();

private:
    // Why a step stopped the run; no text: stopped without a message.
    struct Stop
    {
        QString text;
        unsigned type;
    };
    using Outcome = std::optional<Stop>;
    struct TableCopy;

    Outcome CheckTargetVersion();
    Outcome ClearTargetInstallations();
    Outcome CopyInstallations();
    Outcome CopyTable(const TableCopy& copy);
    Outcome WriteDatabaseVersion();

    Outcome copyRows(SourceRows& rows, const RowPlan& plan, TargetRows& target, Counter counter,
                     const QString& table, const QString& refused, const QString& writeFailed);
    Stop databaseError(const QString& text) const;
    // The counter of a table shows 0 and is one of those a stop sets back.
    void startCounter(Counter counter);
    // What failed in a row: table, the row's key, the column where known, and why.
    static QString rowFailure(const SourceRows& rows, const QString& table, const QString& column,
                              const QString& reason);
    bool stop(const Stop& why);
    int show(const QString& text, unsigned type) const;

    const SourceVersion& m_version;
    ConversionProgress& m_progress;
    QWidget* m_parent;
    TargetDatabase m_target;
    SourceDatabase m_source;
    QList<Counter> m_started;
};

} // namespace converter
