#pragma once

#include <QDateTime>
#include <QFile>
#include <QString>
#include <QStringList>

// The text file of a trend export: in code page 1252, every line ended by CR LF; the head
// (installation, export time, an empty line, the column names) and then one tab-separated line
// per time stamp. Every write is checked and flushed, so a full disk stops the export at the
// line that did not fit.
class TrendExportFile
{
public:
    static constexpr float kNoValue = -1000.0f;

    // Creates or empties the file.
    bool Create(const QString& path);
    bool IsOpen() const { return m_file.isOpen(); }
    void Close();
    // The system's reason for the last failure.
    QString ErrorString() const { return m_file.errorString(); }

    // Lines 1 to 4: the installation's list text, the export time, an empty line and the
    // names of the columns (each column "cell description").
    bool WriteHeader(const QString& installation, const QDateTime& exportTime,
                     const QStringList& columns);
    // A data line, as DataLine gives it.
    bool WriteLine(const QString& line);

    // The line of a time stamp without its CR LF: date and time, then every value (or the
    // no-value mark) followed by a TAB.
    static QString DataLine(const QDateTime& time, const float* values, int count);
    // "%6.1f" with a decimal comma; kNoValue gives "     -".
    static QString ValueText(float value);

private:
    bool write(const QString& line);

    QFile m_file;
};
