#pragma once

#include "link/FunctionRecord.h"
#include "platform/WindowTimers.h"

#include <QDialog>
#include <QFile>
#include <QString>
#include <memory>

class QLabel;
class QPushButton;

namespace datastore {
class DataSource;
class FunctiesQuery;
} // namespace datastore

// Writes the shadow file of one installation to a fixed-width text file (dialog 366), four
// functions per timer tick, showing the count and the last function line. Nothing reads the
// file back; every line ends in CR LF, texts are in code page 1252.
class FuncsExport : public QDialog
{
    Q_OBJECT
public:
    static constexpr unsigned kTimerId = 1;
    static constexpr int kRowsPerTick = 4;

    explicit FuncsExport(QWidget* parent = nullptr,
                         std::shared_ptr<datastore::DataSource> source = {});
    ~FuncsExport() override;

    int m_InstalNr = 0;
    QString m_InstalNaam;
    QString m_FileName; // without folder, for the messages
    QString m_Path;

    int DoModal();
    // Opens the set and the file and writes the head; false when nothing is being exported.
    bool OnInitDialog();
    void ExportNextRows();

    bool Running() const { return m_Running; }
    long Count() const { return m_Count; }
    const QString& CountText() const { return m_CountText; }
    const QString& StateText() const { return m_StateText; }

protected:
    void done(int result) override;

private:
    void PostNcDestroy();
    void CloseQuery();
    void WriteFunctionLines();
    bool WriteLine(const QString& line);
    // Ends the export after a failed write: the lines before it stay in the file.
    void WriteFailed();
    void ShowTexts();

    std::shared_ptr<datastore::DataSource> m_source;
    QFile m_File;
    std::unique_ptr<datastore::FunctiesQuery> m_Query;
    FunctionRecord m_Record;
    int m_SubsysNr = 0;
    QString m_SubsysNaam;
    QString m_SubGroepNaam;
    long m_Count = 0;
    bool m_Running = false;
    bool m_WriteError = false;
    QString m_Line;
    QString m_CountText;
    QString m_StateText;
    QLabel* m_Count1524 = nullptr;
    QLabel* m_State1525 = nullptr;
    QPushButton* m_Close = nullptr;
    platform::WindowTimers m_Timers;
};
