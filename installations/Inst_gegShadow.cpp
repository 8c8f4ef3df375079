// The shadow page of the installation form: the stored functions of the shown subgroup, their
// edits, printing and the export.
#include "installations/Inst_geg.h"

#include "common/CGridCtrl.h"
#include "datastore/FunctiesQuery.h"
#include "installations/FuncsExport.h"
#include "link/AlarmClass.h"
#include "link/FunctionRecord.h"
#include "link/GroupTable.h"
#include "link/ModelFamily.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "shell/Logfile.h"

#include <QDir>
#include <QFileInfo>
#include <QResizeEvent>
#include <numeric>

using namespace platform;

namespace {
constexpr unsigned kInstallationLog = 63324;
constexpr unsigned kPrintNoShadow = 63522;
constexpr unsigned kPrintNoFunctions = 63523;
constexpr int kSeparatorHeight = 2;
// One bit for each editable grid column, in column order. The log ids below, StoredField and the
// values in FillShadowGrid follow the same order, so a column number indexes them all.
constexpr std::array<quint8, 5> kFieldBits = {0x02, 0x04, 0x08, 0x10, 0x20};
constexpr std::array<unsigned, 5> kChangedLog = {63455, 63456, 63457, 63458, 63459};
const COLORREF kBlue = RGB(0, 0, 255);

const QString kExportFilter = QStringLiteral("Tekst bestand (*.txt);;Alle bestanden (*.*)");

// Takes 1 from one column at a time, from column 0 round, until the widths fit the limit.
template <class T, std::size_t N> void ShrinkToFit(std::array<T, N>& widths, T limit)
{
    // Widths 5, 4, 3 with limit 10 add up to 12, so columns 0 and 1 each lose 1, giving 4, 3, 3. A
    // very small limit can push widths below zero, which is why the callers raise the result to at
    // least 1.
    T sum = std::accumulate(widths.begin(), widths.end(), T(0));
    for (std::size_t c = 0; sum > limit; c = (c + 1) % N) {
        widths[c] -= 1;
        sum -= 1;
    }
}

// Makes the address in the heading row, such as AB:07, or 03AB:07 when the subsystem has to be
// told apart. OnGridEndEdit reads the function number back from the last two characters, so those
// must stay at the end.
QString ShadowAddress(const datastore::FunctiesQuery& q)
{
    const bool withSubsystem =
        q.m_Hoogste_lan_adress > 1 &&
        ((IsLargeFamily(q.m_Brix_type) && q.m_Versie > QLatin1String("5.00")) ||
         IsQM5Family(q.m_Brix_type));
    if (withSubsystem)
        return QStringLiteral("%1%2:%3")
            .arg(q.m_SubsysNr, 2, 10, QLatin1Char('0'))
            .arg(q.m_SubGroepVlmID)
            .arg(q.m_FunctieNr, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2")
        .arg(q.m_SubGroepVlmID)
        .arg(q.m_FunctieNr, 2, 10, QLatin1Char('0'));
}

COLORREF AlarmColour(const QString& text, const QString& address, int bit, const QString& model,
                     COLORREF normal)
{
    // ClassifyAlarm takes a pointer to the text, so it gets a copy and the caller's text stays as
    // it was.
    QString value = text;
    switch (AlarmClass::ClassifyAlarm(&value, address, bit, model)) {
    case 1:
        return RGB(255, 0, 0);
    case 2:
        return RGB(255, 255, 0);
    case 3:
        return RGB(0, 255, 0);
    default:
        return normal;
    }
}

// The reference points into rec and holds only as long as rec does. Column 4 takes the default
// branch, and callers keep the column within 0 to 4.
const QString& StoredField(const FunctionRecord& rec, int column)
{
    switch (column) {
    case 0:
        return rec.OMSCH;
    case 1:
        return rec.INV_3;
    case 2:
        return rec.INV_4;
    case 3:
        return rec.ING_3;
    default:
        return rec.ING_4;
    }
}
} // namespace

// Switches the grid between the five-column form and the two-column form for Seralo. The width of
// column 2 is the only record of which form is on, so nothing is done when it already fits the
// subsystem type.
void Inst_geg::FitShadowColumns()
{
    const bool seralo = m_v.SubsysType == QLatin1String("Seralo");
    const bool five = m_grid->GetColumnWidth(2) > 0;
    if (five && seralo) {
        // Widths 100, 50, 40, 40, 40 become 151 and 122, with the other three columns hidden at
        // width 0.
        const int w0 = m_grid->GetColumnWidth(0) + m_grid->GetColumnWidth(1) + 1;
        const int w1 =
            m_grid->GetColumnWidth(2) + m_grid->GetColumnWidth(3) + m_grid->GetColumnWidth(4) + 2;
        m_grid->SetColumnWidth(0, w0);
        m_grid->SetColumnWidth(1, w1);
        for (int c = 2; c < 5; ++c)
            m_grid->SetColumnWidth(c, 0);
    } else if (!five && !seralo) {
        const double a = m_grid->GetColumnWidth(0);
        const double b = m_grid->GetColumnWidth(1);
        // Splits the two widths back in the proportions 2 to 1 and 1 to 1 to 1. From 151 and 122
        // the columns come back as 101, 51, 41, 41, 41 when the grid is wide enough.
        std::array<double, 5> w = {2 * a / 3, a / 3, b / 3, b / 3, b / 3};
        ShrinkToFit(w, double(m_grid->width() - 18));
        // A width of 0 would hide the column and read as the two-column form.
        for (int c = 0; c < 5; ++c)
            m_grid->SetColumnWidth(c, std::max(1, int(w[c] + 1)));
    }
}

// Each function takes three rows: a heading with its address, a row of values and a thin
// separator. Function n, counted from 0, thus has its values in row 3n + 1, and both edit handlers
// depend on that.
void Inst_geg::FillShadowGrid()
{
    if (!m_grid)
        return;
    // Cleared before the query, so a failed or empty one leaves an empty grid and not the previous
    // subgroup's rows.
    m_grid->SetRowCount(0);
    FitShadowColumns();
    datastore::FunctiesQuery q;
    q.setFilter(QStringLiteral("Instalnr = ? AND SubsysNr = ? AND SubGroepVlmID = ?"),
                {m_v.InstalNr.toInt(), m_v.SubsysNr.toInt(), m_v.SubGroepVlmID});
    if (!(q.IsOpen() ? q.Requery() : q.Open()))
        return;
    if (q.IsEOF()) {
        q.CloseSet();
        return;
    }
    // Kept for OnGridBeginEdit, which decides by it whether column 0 may be edited.
    m_IoGroup = GroupTable::IsIoGroupAddress(m_v.SubGroepVlmID);
    for (; !q.IsEOF(); q.MoveNext()) {
        const QString address = ShadowAddress(q);
        int row = m_grid->InsertRow(QString());
        m_grid->SetItemText(row, 0, address);
        m_grid->SetItemText(row, 1, q.m_Koptekst_l);
        m_grid->SetItemText(row, 2, q.m_Koptekst_r);
        row = m_grid->InsertRow(QString());
        const std::array<QString, 5> values = {q.m_Omschrijving, q.m_Invoer_3, q.m_Invoer_4,
                                               q.m_Ingfun_3, q.m_Ingfun_4};
        for (int c = 0; c < 5; ++c) {
            m_grid->SetItemText(row, c, values[c]);
            // Fields marked as changed are shown in blue: a value of 0x0A has bits 0x02 and 0x08,
            // so columns 0 and 2 turn blue.
            if (q.m_Veranderd & kFieldBits[c])
                m_grid->SetItemFgColour(row, c, kBlue);
        }
        // Only columns 1 and 2 carry alarm values; OnGridEndEdit tests the same two by their bits,
        // 0x04 and 0x08.
        for (int c = 1; c <= 2; ++c)
            m_grid->SetItemBkColour(
                row, c,
                AlarmColour(values[c], address, kFieldBits[c], q.m_Brix_type, m_GridCellColour),
                true);
        row = m_grid->InsertRow(QString());
        m_grid->SetRowHeight(row, kSeparatorHeight);
    }
    q.CloseSet();
}

// Answers 0 to let the edit start and -1 to stop it. In an IO group column 0 falls through to the
// second test, which accepts only columns 3 and 4, so it is refused there.
void Inst_geg::OnGridBeginEdit(int row, int column, int* result)
{
    m_state.RestartIdleCountdown();
    bool allowed = false;
    if (column == 0 && !m_IoGroup)
        allowed = row != 0 && m_grid->GetItemText(row - 1, 0).contains(QLatin1String("SE:00:01"));
    else {
        const QString text = m_grid->GetItemText(row, column).trimmed();
        // Value rows are 1, 4, 7 and so on; heading and separator rows fail the test. Empty cells
        // and cells showing three asterisks stay closed.
        allowed = (row - 1) % 3 == 0 && (column == 3 || column == 4) &&
                  IsLargeOrQM5(m_InstallationType) && !text.isEmpty() &&
                  text != QLatin1String("***");
    }
    *result = allowed ? 0 : -1;
}

// With a log, the line shown is the one handed back by WriteLog; without one it is put together
// here from the same parts.
void Inst_geg::ReportShadowFailure(int msgId, const QString& address)
{
    const QString text = FormatString(unsigned(msgId), {address});
    const int instalNr = m_v.InstalNr.toInt();
    QString line;
    if (m_state.log)
        m_state.log->WriteLog(-1, instalNr, m_v.Naam, text, &line, QString(), kInstallationLog);
    else
        line = FormatString(kInstallationLog, {instalNr, m_v.Naam, text});
    platform::MessageBox(line, MB_ICONEXCLAMATION);
}

// Reads the stored function first, compares, and writes only a field that differs. The result
// stays 0 on each path, so a failure shows only through its message.
void Inst_geg::OnGridEndEdit(int row, int column, int* result)
{
    *result = 0;
    m_state.RestartIdleCountdown();
    if (row < 1 || column < 0 || column > 4)
        return;
    // The address stands in the heading row just above the edited row, hence the test for row 1 or
    // higher.
    const QString address = m_grid->GetItemText(row - 1, 0);
    const int functieNr = address.right(2).toInt();
    const int instalNr = m_v.InstalNr.toInt();
    const int subsysNr = m_v.SubsysNr.toInt();
    const QString text = m_grid->GetItemText(row, column);
    FunctionRecord rec;
    int msgId = 0;
    {
        // Held in its own block, so the reading query is gone before the writing one is made.
        datastore::FunctiesQuery q;
        if (!q.GetSetShadowFunction(1, instalNr, subsysNr, m_v.SubGroepVlmID, functieNr, 0,
                                    QString(), 0, rec, msgId)) {
            ReportShadowFailure(msgId, address);
            return;
        }
    }
    const quint8 bit = kFieldBits[column];
    // Unchanged text ends here: no write, no blue mark and no log line.
    if (text == StoredField(rec, column))
        return;
    datastore::FunctiesQuery q;
    if (!q.GetSetShadowFunction(2, instalNr, subsysNr, m_v.SubGroepVlmID, functieNr, bit, text, 1,
                                rec, msgId)) {
        ReportShadowFailure(msgId, address);
        return;
    }
    m_grid->SetItemFgColour(row, column, kBlue);
    if (bit == 0x04 || bit == 0x08)
        m_grid->SetItemBkColour(row, column,
                                AlarmColour(text, address, bit, q.m_Brix_type, m_GridCellColour));
    else
        m_grid->SetItemBkColour(row, column, m_GridCellColour);
    // For columns 2 and 4 the log shows the colon before the function number as a dash: AB:07
    // becomes AB-07.
    QString shownAddress = address;
    if ((column == 2 || column == 4) && shownAddress.size() >= 3)
        shownAddress[shownAddress.size() - 3] = QLatin1Char('-');
    QString line;
    if (m_state.log)
        m_state.log->WriteLog(-1, q.m_InstalNr, q.m_Naam,
                              FormatString(kChangedLog[column], {shownAddress, text}), &line,
                              QString(), kInstallationLog);
}

// Prints only from the shadow page with rows in the grid; otherwise the message depends on which
// page is open.
void Inst_geg::OnPrintShadowFile()
{
    m_state.RestartIdleCountdown();
    const int page = *m_state.installationPage;
    if (page == 1 && m_grid && m_grid->GetRowCount() > 0) {
        m_grid->Print(true);
        return;
    }
    platform::MessageBox(LoadString(page == 0 ? kPrintNoShadow : kPrintNoFunctions),
                         MB_ICONEXCLAMATION);
}

void Inst_geg::OnExportFunctions()
{
    m_state.RestartIdleCountdown();
    // The program finds its settings files and Modem.ini in the current directory, wherever
    // the dialog went.
    const QString folder = QDir::currentPath();
    const QString path =
        GetSaveFileName(QString(), QString(), kExportFilter, QStringLiteral("txt"), this);
    // Put back before the test for an empty path, so a cancelled dialog restores the folder too.
    QDir::setCurrent(folder);
    if (path.isEmpty())
        return;
    FuncsExport exportDialog(this);
    exportDialog.m_InstalNr = m_v.InstalNr.toInt();
    exportDialog.m_InstalNaam = m_v.Naam;
    exportDialog.m_FileName = QFileInfo(path).fileName();
    exportDialog.m_Path = path;
    exportDialog.DoModal();
}

void Inst_geg::resizeEvent(QResizeEvent* event)
{
    InstallationPane::resizeEvent(event);
    OnSize(event->size().width(), event->size().height());
}

// Divides the width by the column weights and then shrinks to leave room for the scroll bar. Both
// column forms are handled, told apart by the width of column 2 as in FitShadowColumns.
void Inst_geg::OnSize(int cx, int cy)
{
    m_state.RestartIdleCountdown();
    if (!m_grid)
        return;
    const int total = std::accumulate(m_ColumnWeights.begin(), m_ColumnWeights.end(), 0);
    // The grid covers the form, which has no scroll bars of its own, so the grid's own
    // vertical scroll bar is all the widths make room for.
    const auto share = [&](int weight) { return int(double(cx) / total * weight); };
    // The division is done in double: with cx 800, a total of 200 and a weight of 50 the share is
    // 200.
    if (m_grid->GetColumnWidth(2) > 0) {
        std::array<int, 5> w{};
        for (int c = 0; c < 5; ++c)
            w[c] = share(m_ColumnWeights[c]);
        ShrinkToFit(w, cx - 18);
        for (int c = 0; c < 5; ++c)
            m_grid->SetColumnWidth(c, std::max(1, w[c]));
    } else {
        // Both columns get the same weight, measured against the total of the five-column weights.
        std::array<int, 2> w = {share(30), share(30)};
        ShrinkToFit(w, cx - 20);
        for (int c = 0; c < 2; ++c)
            m_grid->SetColumnWidth(c, std::max(1, w[c]));
    }
    // Sized on either page, so a fill on the installation page fits the columns too.
    m_grid->setGeometry(0, 0, cx, cy);
    m_grid->raise();
    // The grid lies over the whole form, so it is shown only on the shadow page.
    m_grid->setVisible(*m_state.installationPage == 1);
}
