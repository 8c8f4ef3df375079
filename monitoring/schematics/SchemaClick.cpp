// The click on a schematic page in run mode: zoom navigation and setpoint entry.
#include "monitoring/schematics/Schema.h"

#include "datastore/FunctiesQuery.h"
#include "datastore/Orvelix_db.h"
#include "drawing/DrawingControl.h"
#include "link/ControllerCommand.h"
#include "link/ModelFamily.h"
#include "link/RequestTrace.h"
#include "link/TextNumber.h"
#include "link/TheLinks.h"
#include "monitoring/CNumEdit.h"
#include "monitoring/FunctionWrite.h"
#include "monitoring/schematics/SchemaPages.h"
#include "monitoring/schematics/Setpoint.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "shell/CMainFrame.h"
#include "shell/COrvelixApp.h"
#include "shell/LinkFailureLog.h"
#include "shell/Logfile.h"
#include "shell/setup.h"

#include <QDate>
#include <QFileInfo>

using namespace platform;

namespace {

constexpr unsigned kIdUnknownType = 63445;
constexpr unsigned kIdNotFound = 63451;
constexpr unsigned kIdInstallationLog = 63324;
constexpr unsigned kIdChanged = 63326;
constexpr unsigned kIdUnblocked = 63329;
constexpr unsigned kIdNoFunction = 63649;
constexpr unsigned kIdBadLength = 63650;
constexpr unsigned kIdAlreadyShown = 63668;
constexpr unsigned kIdNoTarget = 63671;
constexpr int kShadowWriteMode = 2;
constexpr int kFieldSetpoint = 1;
constexpr int kFieldZoom = 2;

int Number(const QString& text)
{
    return TextNumber::decimal(text);
}

// A zoom target names a page of the page folder and nothing else: the view saves to the page
// it shows, so a path would let a page make it write outside its folder.
bool IsPlainFileName(const QString& name)
{
    // Two dots anywhere are enough to refuse a name, so "a..b.mdp" is refused as well as
    // "../x.mdp".
    if (name.isEmpty() || name == QLatin1String(".") || name.contains(QLatin1String("..")))
        return false;
    for (QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

// "%6.1f" without its leading blanks.
QString OneDecimal(double value)
{
    // The width of 6 pads on the left: 21.46 prints as "  21.5" and is returned as "21.5".
    return QString::asprintf("%6.1f", value).trimmed();
}

// A factor of 0 or 1 leaves values as the controller has them.
bool Scales(double factor)
{
    // EnterSetpoint multiplies by the factor for display and divides by it for writing, so this
    // test also keeps a factor of 0 out of the division.
    return factor != 0 && factor != 1;
}

// The first letter capital, the rest small.
QString Capitalised(const QString& text)
{
    QString out = text.toLower();
    if (!out.isEmpty())
        out[0] = out[0].toUpper();
    return out;
}

} // namespace

QString Schema::FolderPath() const
{
    return SchemaPages::Resolve(DataFolder(), QStringLiteral("InstallSchema/") + m_PageFolder);
}

void Schema::OnObjectActivity()
{
    if (CMainFrame* frame = GetMainFrame())
        frame->GetSetup()->RestartIdleCountdown(frame->GetIdleCountdown());
}

void Schema::OnObjectClick(int, int)
{
    // The dialogs opened from here run their own event loop, in which timer ticks would go on
    // refreshing objects while this click still uses the current one. No path below returns early,
    // so ResumeRefresh is always reached.
    m_Timers.KillTimer(kTimerId);
    // Keeps a second click from entering this method again while a link call or dialog is busy.
    m_Control->setEnabled(false);
    const QString shownBefore = m_PageFile;

    // The bounds go from scene to viewport to screen coordinates now, because a zoom may replace
    // the page and with it the current object.
    const QRectF bounds = m_Control->objectBounds();
    const QRect onScreen(m_Control->viewport()->mapToGlobal(m_Control->mapFromScene(bounds.topLeft())),
                         m_Control->viewport()->mapToGlobal(m_Control->mapFromScene(bounds.bottomRight())));
    CMainFrame* frame = GetMainFrame();
    if (frame)
        *frame->GetClickedObjectRect() = onScreen;

    ObjectTag::Slots tag;
    ObjectTag::ParseObjectTag(m_Control->tag(), tag);
    const int fieldType = Number(tag[ObjectTag::FieldTypeLine]);
    FunctionRecord record;
    int mask = 0;
    // Both flags start true, so a zoom field, which skips the block below, still passes the tests
    // after it.
    bool resolved = true;
    bool read = true;
    if (!tag[ObjectTag::AddressLine].isEmpty() && fieldType != kFieldZoom) {
        // ResolveTagAddress works on this copy in place and fills in the mask; the tag keeps its
        // unresolved text, which EnterSetpoint resolves again.
        QString address = tag[ObjectTag::AddressLine];
        resolved = ObjectTag::ResolveTagAddress(address, mask, m_Refresh->subsystemParameter(),
                                                m_Refresh->subgroupParameter());
        if (!resolved) {
            MessageBox(LoadString(kIdNoFunction), MB_OK);
        } else if (fieldType == kFieldSetpoint) {
            record.FUNCTIE = address;
            // EnterSetpoint tests the same two slots before it takes its heading from OMSCH, so
            // the two conditions must stay alike.
            if (Number(tag[11]) > 0 && Number(tag[48]) == 1)
                mask |= 2;
            // Opened without a link, the record holds only its address and read stays true: the
            // dialog can still be looked at, but EnterSetpoint writes nothing.
            if (m_LinkStateAtOpen != 0 && m_pInstallation) {
                unsigned messageId = 0;
                read = theLink.TransactOnSubsystem(
                    OUTP_M_RET, quint8(mask), &record, m_pInstallation->m_Versie,
                    m_pInstallation->m_Brix_type, 0, m_pSetup ? m_pSetup->m_Retries : 3, false,
                    &messageId);
                // No value to start from: the dialog would offer a made-up one to write.
                if (!read)
                    ReportReadFailure(messageId, address);
            }
        }
    }
    if (resolved) {
        if (fieldType == kFieldZoom)
            ZoomTo(tag[ObjectTag::ZoomTargetLine], Number(tag[ObjectTag::SubgroupParameterLine]),
                   Number(tag[ObjectTag::SubsystemParameterLine]));
        else if (fieldType == kFieldSetpoint && read)
            EnterSetpoint(tag, record, mask);
    }

    m_Control->setEnabled(true);
    // After a zoom the control gets the focus last, so that the keys reach the new page.
    if (m_PageFile != shownBefore) {
        setFocus();
        m_Control->setFocus();
    }
    ResumeRefresh();
}

void Schema::ReportReadFailure(unsigned messageId, const QString& address)
{
    if (m_pLogfile && m_pSetup && m_pInstallation)
        LinkFailureLog::Report(*m_pLogfile, *m_pInstallation, *m_pSetup, messageId, address);
}

void Schema::ZoomTo(const QString& line33, int subgroup, int subsystem)
{
    // Only leading blanks are dropped; blanks at the end stay part of the name. Testing isEmpty
    // first matters, as front must not be called on an empty string.
    QString target = line33;
    while (!target.isEmpty() && target.front().isSpace())
        target.remove(0, 1);
    if (target.isEmpty()) {
        MessageBox(LoadString(kIdNoTarget), MB_OK);
        return;
    }
    // A refused name yields an empty path and so gets the same message as a file that does not
    // exist.
    const QString targetPath =
        IsPlainFileName(target) ? SchemaPages::Resolve(QDir(FolderPath()), target) : QString();
    if (targetPath.isEmpty() || !QFileInfo(targetPath).isFile()) {
        MessageBox(FormatString(kIdNotFound, {target}), MB_OK);
        return;
    }
    // Compares the files rather than their spelling. Without this test the page would be reloaded
    // and pushed on the history as its own predecessor.
    if (QFileInfo(targetPath) == QFileInfo(pagePath())) {
        MessageBox(FormatString(kIdAlreadyShown, {target}), MB_OK);
        return;
    }
    // Saving must come before LoadPage, which replaces both the drawing and the file name it would
    // be saved under.
    SavePageIfChanged();
    // Taken before LoadPage changes these values, but pushed only after it succeeds, so a failed
    // zoom adds no step back. Note the order of the two numbers: LoadPage takes subsystem first,
    // the history and ZoomTo take subgroup first. Both are int, so the compiler will not notice a
    // swap.
    const SchemaHistory::Page left{m_PageFile, m_Refresh->subgroupParameter(),
                                   m_Refresh->subsystemParameter()};
    if (!LoadPage(QFileInfo(targetPath).fileName(), subsystem, subgroup)) {
        MessageBox(FormatString(kIdNotFound, {target}), MB_OK);
        return;
    }
    m_History.Push(left.file, left.subgroup, left.subsystem);
}

void Schema::EnterSetpoint(const ObjectTag::Slots& tag, const FunctionRecord& record, int mask)
{
    // Types outside 0 to 8 end the click silently; 8 is refused with a message.
    const int type = Number(tag[ObjectTag::SetpointTypeLine]);
    if (type < 0 || type > 8)
        return;
    if (type == 8) {
        MessageBox(FormatString(kIdUnknownType, {8}), MB_OK);
        return;
    }
    const bool connected = m_LinkStateAtOpen != 0;
    CMainFrame* frame = GetMainFrame();
    if (frame) {
        *frame->GetClickedObjectText() = tag[ObjectTag::RangeLine];
        *frame->GetClickedObjectKind() = type;
    }
    // Bit 4 of the mask selects INV_3 and bit 8 INV_4. With both set (12), INV_3 is the main value
    // and INV_4 carries the seconds of a time or the year of a date.
    QString value = (mask & 4) ? record.INV_3 : (mask & 8) ? record.INV_4 : QString();
    value = value.trimmed();

    Setpoint dialog(this);
    dialog.m_Kind = type;
    dialog.m_ObjectText = tag[ObjectTag::RangeLine];
    const bool blockable = Number(tag[47]) == 1;
    dialog.m_BlockRequest = blockable ? Setpoint::OfferBlock : Setpoint::NoBlock;
    bool blocked = false;
    // The value may end in a marker: "B" or "AB" for blocked, "A" alone is just removed. "AB" has
    // to be tested first, otherwise "21.5AB" would lose only its B and the remaining A would be
    // taken for the unit.
    if (value.endsWith(QLatin1String("AB"))) {
        value.chop(2);
        blocked = true;
    } else if (value.endsWith(QLatin1Char('B'))) {
        value.chop(1);
        blocked = true;
    } else if (value.endsWith(QLatin1Char('A'))) {
        value.chop(1);
    }
    // A blocked value on an object without slot 47 at 1 keeps NoBlock, so no unblocking is offered
    // for it.
    if (blocked && blockable)
        dialog.m_BlockRequest = Setpoint::OfferUnblock;
    value = value.trimmed();
    // Still has its unit but no marker; this is the text the shadow gets after an unblock.
    const QString plainValue = value;

    // Splits the value after its last digit: in "21.5 °C" lastDigit is 3, which gives the unit
    // "°C" and leaves "21.5" as the value.
    qsizetype lastDigit = value.size() - 1;
    while (lastDigit >= 0 && !value.at(lastDigit).isDigit())
        --lastDigit;
    QString ownUnit = value.mid(lastDigit + 1);
    while (!ownUnit.isEmpty() && ownUnit.back().isSpace())
        ownUnit.chop(1);
    while (!ownUnit.isEmpty() && ownUnit.front().isSpace())
        ownUnit.remove(0, 1);
    value.truncate(lastDigit + 1);

    const QStringList parts = Setpoint::SplitChoices(tag[ObjectTag::RangeLine]);
    // Slot 14 chooses the unit: 1 takes the one found in the value, 2 the text of slot 13,
    // anything else sets none. Times and dates get no unit.
    if (type != Setpoint::Time && type != Setpoint::Date) {
        const int unitType = Number(tag[14]);
        if (unitType == 1)
            dialog.m_Unit = ownUnit;
        else if (unitType == 2)
            dialog.m_Unit = tag[13];
    }
    const double factor = CNumEdit::ReadNumber(tag[16]);
    // Handles a time or date too short to split. Connected, it reports the function and the caller
    // returns; without a link no value was read, so the dialog opens with its own defaults.
    const auto shortValue = [&] {
        if (!connected)
            return false;
        MessageBox(FormatString(kIdBadLength, {record.FUNCTIE}), MB_OK);
        return true;
    };
    switch (type) {
    case Setpoint::Spin:
    case Setpoint::EditableSpin:
    case Setpoint::Number: {
        dialog.m_SpinShown = type != Setpoint::Number ? 1 : 0;
        const int decimals = Number(tag[15]);
        dialog.m_Step = decimals == 1 ? 0.1 : decimals == 2 ? 0.01 : 1;
        dialog.m_NumberFormat = decimals == 1   ? QStringLiteral("%.1f")
                                : decimals == 2 ? QStringLiteral("%.2f")
                                                : QStringLiteral("%.0f");
        // The range needs both bounds; with either one missing the limits are -25 and 105.
        if (parts.size() >= 2 && !parts[0].isEmpty() && !parts[1].isEmpty()) {
            dialog.m_Minimum = CNumEdit::ReadNumber(parts[0]);
            dialog.m_Maximum = CNumEdit::ReadNumber(parts[1]);
        } else {
            dialog.m_Minimum = -25;
            dialog.m_Maximum = 105;
        }
        // With a factor of 0.1 a controller value of 215 is shown as 21.5, and the write below
        // divides again to send "215.0".
        dialog.m_Number = CNumEdit::ReadNumber(value) * (Scales(factor) ? factor : 1);
        break;
    }
    case Setpoint::Text:
        dialog.m_TextValue = value;
        break;
    case Setpoint::EditableList:
    case Setpoint::ChoiceList: {
        const QString text = Scales(factor) ? OneDecimal(CNumEdit::ReadNumber(value) * factor) : value;
        (type == Setpoint::EditableList ? dialog.m_EditableListText : dialog.m_ChoiceListText) = text;
        break;
    }
    case Setpoint::Time:
        // In "07:30" the hour is at position 0 and the minute at 3, past the separator; more than
        // three characters means that position exists.
        if (value.size() > 3) {
            dialog.m_Hour = short(TextNumber::decimalAt(value, 0, 2));
            dialog.m_Minute = short(TextNumber::decimalAt(value, 3, 2));
            if ((mask & 12) == 12) {
                dialog.m_SecondsUsed = 1;
                dialog.m_Seconds = short(TextNumber::decimalAt(record.INV_4.trimmed(), 0, 2));
            }
        } else if (shortValue()) {
            return;
        }
        break;
    case Setpoint::Date:
        if (value.size() > 3) {
            if ((mask & 12) == 12) {
                dialog.m_Year = short(TextNumber::decimalAt(record.INV_4.trimmed(), 0, 4));
                dialog.m_DateFormat = QStringLiteral("dd-MM-yyyy");
            } else {
                // The controller gives no year with a single value, so the current one fills the
                // field; it is not written back.
                dialog.m_Year = short(QDate::currentDate().year());
                dialog.m_DateFormat = QStringLiteral("dd-MM");
            }
            dialog.m_Month = short(TextNumber::decimalAt(value, 3, 2));
            dialog.m_Day = short(TextNumber::decimalAt(value, 0, 2));
        } else if (shortValue()) {
            return;
        }
        break;
    default:
        break;
    }

    // The heading: the controller's description, the tag's, or the address.
    QString heading;
    if (Number(tag[11]) > 0 && Number(tag[48]) == 1)
        heading = connected && !record.OMSCH.trimmed().isEmpty() ? record.OMSCH : tag[ObjectTag::AddressLine];
    else
        heading = Number(tag[11]) == 0 ? tag[ObjectTag::AddressLine] : tag[ObjectTag::DescriptionLine];
    heading = heading.trimmed();
    if (heading.isEmpty())
        heading = tag[ObjectTag::AddressLine];
    if (!heading.isEmpty()) {
        // The heading may itself be an address. Text that does not resolve is treated as a
        // description and capitalised; a resolved address is shown in its resolved form.
        QString address = heading;
        int headingMask = 0;
        if (!ObjectTag::ResolveTagAddress(address, headingMask, m_Refresh->subsystemParameter(),
                                          m_Refresh->subgroupParameter())) {
            heading = Capitalised(heading);
        } else if (address.startsWith(QLatin1String("??"))) {
            const int subsystem = m_Refresh->subsystemParameter();
            heading = subsystem == -1 ? address.mid(2)
                                      : QString::asprintf("%02d", subsystem) + address.mid(2);
        } else {
            heading = address;
        }
    }
    dialog.m_Heading = heading;
    dialog.m_Connected = connected ? 1 : 0;
    const int answer = dialog.DoModal();
    OnObjectActivity();
    if (answer != QDialog::Accepted || !connected || !m_pInstallation)
        return;

    // Resolved afresh instead of reusing mask, to which the read may have added bit 2. With that
    // bit the comparisons with 4 and 8 below would fail.
    QString address = tag[ObjectTag::AddressLine];
    int writeMask = 0;
    if (!ObjectTag::ResolveTagAddress(address, writeMask, m_Refresh->subsystemParameter(),
                                      m_Refresh->subgroupParameter()))
        return;
    const datastore::Orvelix_db& installation = *m_pInstallation;
    const int retries = m_pSetup ? m_pSetup->m_Retries : 3;
    FunctionRecord write;
    write.FUNCTIE = address;
    const int request = dialog.m_BlockRequest;
    bool blockDone = false;
    // Blocking covers a single value, so mask 12 is left out. The flag travels in the field the
    // mask selects, and for a block the new value overwrites it there before the second command.
    if ((request == Setpoint::OfferBlock || request == Setpoint::OfferUnblock) &&
        (writeMask == 4 || writeMask == 8)) {
        const QString flag = request == Setpoint::OfferBlock ? QStringLiteral("1") : QStringLiteral("0");
        (writeMask == 4 ? write.INV_3 : write.INV_4) = flag;
        unsigned messageId = 0;
        blockDone = theLink.Transact(BLOK_M_RET, quint8(writeMask), &write, installation.m_Versie,
                                     installation.m_Brix_type, 0, retries, true, &messageId) != 0;
        // The link may have taken the subsystem off the address.
        write.FUNCTIE = address;
    }

    QString newValue;
    switch (type) {
    case Setpoint::Spin:
    case Setpoint::EditableSpin:
    case Setpoint::Number:
        newValue = OneDecimal(dialog.m_Number / (Scales(factor) ? factor : 1));
        break;
    case Setpoint::Text:
        newValue = dialog.m_TextValue;
        break;
    case Setpoint::EditableList:
    case Setpoint::ChoiceList:
        newValue = type == Setpoint::EditableList ? dialog.m_EditableListText : dialog.m_ChoiceListText;
        if (Scales(factor))
            newValue = OneDecimal(CNumEdit::ReadNumber(newValue) / factor);
        break;
    default:
        break;
    }
    // With both bits set the time is spread over two fields: 7:05:09 with seconds in use becomes
    // "07:05" in INV_3 and "09" in INV_4.
    if (type == Setpoint::Time) {
        if (writeMask & 4)
            write.INV_3 = QString::asprintf("%02d:%02d", dialog.m_Hour, dialog.m_Minute);
        if (writeMask & 8)
            write.INV_4 = dialog.m_SecondsUsed ? QString::asprintf("%02d", dialog.m_Seconds)
                                               : QString::asprintf("%02d:%02d", dialog.m_Hour, dialog.m_Minute);
    } else if (type == Setpoint::Date) {
        // The controller's form has a colon, unlike the dialog's "dd-MM": day 5 of month 11 is
        // sent as "05:11".
        const QString dayMonth = QString::asprintf("%02d:%02d", dialog.m_Day, dialog.m_Month);
        if ((writeMask & 12) == 12) {
            write.INV_3 = dayMonth;
            write.INV_4 = QString::asprintf("%4d", dialog.m_Year);
        } else {
            ((writeMask & 4) ? write.INV_3 : write.INV_4) = dayMonth;
        }
    } else {
        ((writeMask & 4) ? write.INV_3 : write.INV_4) = newValue;
    }

    QString message;
    QString shadowText;
    bool done = false;
    bool keyCode = false; // an access code: never in the log nor in the shadow file
    if (request == Setpoint::OfferUnblock) {
        // Unblocking writes no value: it is done only when the controller took the command.
        done = blockDone;
        message = FormatString(kIdUnblocked, {address});
        shadowText = plainValue;
    } else {
        QString logged;
        // For a double value the log gets both parts, such as "07:05 09", but the shadow only the
        // first.
        if ((writeMask & 12) == 12) {
            logged = write.INV_3 + QLatin1Char(' ') + write.INV_4;
            shadowText = write.INV_3;
        } else {
            logged = (writeMask & 4) ? write.INV_3 : write.INV_4;
            // Adds the same marker that is stripped from a value on reading, so "21.5" is recorded
            // as "21.5B". It is added only if the block command succeeded; the value is sent in
            // either case.
            if (blockDone && request == Setpoint::OfferBlock)
                logged += QLatin1Char('B');
            shadowText = logged;
        }
        keyCode = FunctionWrite::IsKeyCode(address, (writeMask & 4) ? 1 : 2);
        message = FormatString(kIdChanged, {address, keyCode ? RequestTrace::Hidden : logged});
        unsigned messageId = 0;
        done = theLink.TransactOnSubsystem(INP_M_RET, quint8(writeMask), &write, installation.m_Versie,
                                           installation.m_Brix_type, 0, retries, true, &messageId) != 0;
    }
    // Log and shadow are touched only after success, so neither records a value that the link
    // failed to deliver.
    if (!done)
        return;
    QString out;
    if (m_pLogfile)
        m_pLogfile->WriteLog(-1, installation.m_InstalNr, installation.m_Naam, message, &out, QString(),
                             kIdInstallationLog);
    if (!keyCode)
        WriteSetpointShadow(address, writeMask, shadowText);
}

void Schema::WriteSetpointShadow(const QString& address, int mask, const QString& text)
{
    if (!m_pSetup || m_pSetup->m_KeepShadowCurrent != 1 || !m_pInstallation)
        return;
    const datastore::Orvelix_db& installation = *m_pInstallation;
    // A 10-character address is two digits of subsystem, five of group, one separator and two of
    // number: "03AAAAA.12" gives 3, "AAAAA" and 12. The 8-character form lacks the first two, so
    // its positions shift by two.
    const bool prefixed = address.size() == 10;
    // Stays -1 when the address has no prefix and neither condition below holds.
    int subsystem = -1;
    if (prefixed)
        subsystem = TextNumber::decimalAt(address, 0, 2);
    // From firmware 5.00 on an 8-character address lies in the connected subsystem.
    else if (installation.m_Versie >= QLatin1String("5.00") || IsQM5Installation(&installation))
        subsystem = installation.m_Connect_to_sys_nr;
    const QString group = address.mid(prefixed ? 2 : 0, 5);
    const int number = TextNumber::decimalAt(address, prefixed ? 8 : 6, 2);
    // Mask 12 is stored as 4, because for a double value the caller passes only the text of INV_3.
    datastore::FunctiesQuery shadow;
    FunctionRecord before;
    int messageId = 0;
    // The controller has the value; a failed copy is caught up by the next shadow fetch.
    shadow.GetSetShadowFunction(kShadowWriteMode, installation.m_InstalNr, subsystem, group, number,
                                quint8(mask == 12 ? 4 : mask), text, 0, before, messageId);
}
