/*
 * Lets the user edit the line and controller settings of a TerminalSettings record. The
 * constructor builds the controls, fills them from the record and only then connects the change
 * tracking; LayoutForLineKind switches the lower group between modem and internet fields.
 * OnAdvanced runs a second dialog on the same record, and accept copies the controls back,
 * corrects the first wait for the chosen line kind and logs what was changed. Values the lists do
 * not know are left alone in the record.
 */
#include "panels/UlvoCommInstel.h"

#include "panels/TerminalSettings.h"
#include "panels/UlvoCommInstelAv.h"
#include "platform/MessageBox.h"
#include "shell/Logfile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using namespace platform;

namespace {
QComboBox* dropList(QWidget* parent, const char* name, const QStringList& items, bool editable = false)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->addItems(items);
    box->setEditable(editable);
    return box;
}
QLabel* label(QWidget* parent, const char* name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}
} // namespace

// The record and the log are borrowed: the record must outlive the dialog, while the log may be
// null.
UlvoCommInstel::UlvoCommInstel(TerminalSettings* settings, Logfile* log, QWidget* parent)
    : QDialog(parent), m_pSettings(settings), m_pLog(log)
{
    setObjectName(QStringLiteral("342"));
    setWindowTitle(QStringLiteral("Instellingen t.b.v. Quiterm"));
    const TerminalSettings& s = *m_pSettings;

    m_Internet = new QCheckBox(QStringLiteral("Internetverbinding"), this);
    m_Internet->setObjectName(QStringLiteral("1381"));
    m_Baud = dropList(this, "1406", {"300", "1200", "2400", "4800", "9600", "14400", "19200", "24000", "28800", "33600", "38400", "56600"});
    QStringList ports;
    for (int n = 1; n <= 9; ++n)
        ports << QStringLiteral("COM%1").arg(n);
    m_Port = dropList(this, "1391", ports);
    m_Type = dropList(this, "1384", {"QM7A", "QM7B", "QM7C", "QM8A", "QM7D", "QM9A", "QM8C", "Seralo", "QM9B"}, true);
    m_Version = new QLineEdit(this);
    m_Version->setObjectName(QStringLiteral("1385"));
    m_Version->setMaxLength(4);
    m_Detect = new QCheckBox(QStringLiteral("Detect                 :"), this);
    m_Detect->setObjectName(QStringLiteral("1378"));
    m_Init = new QLineEdit(this);
    m_Init->setObjectName(QStringLiteral("1387"));
    m_Init->setMaxLength(60);
    m_IpAddress = new QLineEdit(this);
    m_IpAddress->setObjectName(QStringLiteral("1389"));
    m_DialMode = dropList(this, "1392", {"Toon", "Pulse"});
    m_TcpPort = new QLineEdit(this);
    m_TcpPort->setObjectName(QStringLiteral("1390"));
    // Lets only digits be typed; an empty field is also valid.
    m_TcpPort->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_TcpPort));
    m_BaudLabel = label(this, "1380", QStringLiteral("Baudrate"));
    m_PortLabel = label(this, "1382", QStringLiteral("Poort"));
    m_Label1386 = label(this, "1386", QString());
    m_Label1388 = label(this, "1388", QString());
    auto* advanced = new QPushButton(QStringLiteral("&Geavanceerd"), this);
    advanced->setObjectName(QStringLiteral("1404"));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);

    auto* line = new QGroupBox(QStringLiteral(" Communicatie instellingen "), this);
    auto* lineGrid = new QGridLayout(line);
    lineGrid->addWidget(m_Internet, 0, 0, 1, 2);
    lineGrid->addWidget(m_BaudLabel, 1, 0);
    lineGrid->addWidget(m_Baud, 1, 1);
    lineGrid->addWidget(m_PortLabel, 2, 0);
    lineGrid->addWidget(m_Port, 2, 1);
    auto* brixor = new QGroupBox(QStringLiteral(" Brixor "), this);
    auto* brixorGrid = new QGridLayout(brixor);
    brixorGrid->addWidget(label(this, "1383", QStringLiteral("Type")), 0, 0);
    brixorGrid->addWidget(m_Type, 0, 1);
    brixorGrid->addWidget(label(this, "1379", QStringLiteral("S.W. versie")), 1, 0);
    brixorGrid->addWidget(m_Version, 1, 1);
    brixorGrid->addWidget(m_Detect, 2, 0, 1, 2);
    m_BottomGroup = new QGroupBox(QStringLiteral(" Modem "), this);
    m_BottomGroup->setObjectName(QStringLiteral("63746"));
    auto* bottom = new QGridLayout(m_BottomGroup);
    bottom->addWidget(m_Label1386, 0, 0);
    bottom->addWidget(m_Init, 0, 1);
    // The address shares this cell with the init string, as the TCP port does with the dial mode
    // below. LayoutForLineKind shows one of each pair, so the two never appear together.
    bottom->addWidget(m_IpAddress, 0, 1);
    bottom->addWidget(m_Label1388, 1, 0);
    bottom->addWidget(m_DialMode, 1, 1);
    bottom->addWidget(m_TcpPort, 1, 1);
    auto* top = new QHBoxLayout;
    top->addWidget(line);
    top->addWidget(brixor);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(advanced);
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_BottomGroup);
    layout->addLayout(buttons);

    m_Init->setText(s.InitString);
    // findText gives -1 for a rate that is not listed, for example 0 in a record not yet loaded.
    // The box then shows no choice and accept skips the field. Dial mode and port work the same
    // way.
    m_Baud->setCurrentIndex(m_Baud->findText(QString::asprintf("%d", s.BaudRate)));
    m_DialMode->setCurrentIndex(m_DialMode->findText(s.DialMode));
    m_Port->setCurrentIndex(m_Port->findText(s.Port));
    m_Detect->setChecked(s.DetectOnOpen != 0);
    // The box is editable, so a type outside the list is shown as text and stored again by accept.
    m_Type->setCurrentText(s.ControllerType);
    // The placeholder is shown as an empty field, which accept stores as an empty version unless a
    // valid one is typed.
    m_Version->setText(s.SoftwareVersion == QLatin1String("?.??") ? QString() : s.SoftwareVersion);
    m_Internet->setChecked(s.UseTcp != 0);
    m_IpAddress->setText(s.IpAddress);
    m_TcpPort->setText(s.TcpPort);
    LayoutForLineKind();

    // Connected after the fields are filled, because textChanged also fires on setText and would
    // mark an untouched dialog as changed. activated and clicked come only from the user.
    const auto mark = [this] { m_Changed = true; };
    for (QComboBox* box : {m_Baud, m_Port, m_Type, m_DialMode})
        connect(box, &QComboBox::activated, this, mark);
    connect(m_Detect, &QCheckBox::clicked, this, mark);
    connect(m_Init, &QLineEdit::textChanged, this, mark);
    connect(m_Version, &QLineEdit::textChanged, this, mark);
    connect(m_Internet, &QCheckBox::clicked, this, [this] {
        m_Changed = true;
        LayoutForLineKind();
    });
    connect(advanced, &QPushButton::clicked, this, [this] { OnAdvanced(); });
    connect(ok, &QPushButton::clicked, this, [this] { accept(); });
    m_Changed = false;
}

int UlvoCommInstel::DoModal()
{
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

// Runs once after filling and again on each click of the internet box. Hidden and disabled fields
// keep their contents and accept stores those too, so switching to the other kind and back loses
// nothing.
void UlvoCommInstel::LayoutForLineKind()
{
    const bool internet = m_Internet->isChecked();
    m_Label1386->setText(internet ? QStringLiteral("IP-adres") : QStringLiteral("Initialisatie"));
    m_Label1388->setText(internet ? QStringLiteral("Poortnummer") : QStringLiteral("Toon/Pulse"));
    m_BottomGroup->setTitle(internet ? QStringLiteral(" Internetverbinding instellingen  ")
                                     : QStringLiteral(" Modeminstellingen "));
    for (QWidget* w : std::initializer_list<QWidget*>{m_Baud, m_Port, m_BaudLabel, m_PortLabel})
        w->setEnabled(!internet);
    m_Init->setVisible(!internet);
    m_DialMode->setVisible(!internet);
    m_IpAddress->setVisible(internet);
    m_TcpPort->setVisible(internet);
}

void UlvoCommInstel::OnAdvanced()
{
    // Dialog 343 offers the waits of the line kind chosen here.
    m_pSettings->UseTcp = m_Internet->isChecked() ? 1 : 0;
    // The constructor of this dialog reads UseTcp to choose its ranges, so the line above must
    // come first. Its OK writes straight into the shared record, without waiting for OK here.
    UlvoCommInstelAv advanced(m_pSettings, this);
    // IDOK comes back only when something was changed there; the flag decides whether accept
    // writes the log entry for it.
    m_AdvancedOk = advanced.DoModal() == IDOK;
}

bool UlvoCommInstel::IsVersionText(const QString& t)
{
    // "2.15" passes; "12.5" fails on its second character and "2.1" on its length. The size test
    // comes first and guards the at() calls.
    return t.size() == 4 && t.at(0).isDigit() && t.at(1) == QLatin1Char('.') && t.at(2).isDigit()
        && t.at(3).isDigit();
}

void UlvoCommInstel::log(unsigned messageId)
{
    // Without a log the entry is dropped and saving goes on.
    if (!m_pLog)
        return;
    QString text;
    m_pLog->WriteLog(-1, -1, QString(), QString(), &text, QString(), messageId);
}

void UlvoCommInstel::accept()
{
    TerminalSettings& s = *m_pSettings;
    if (m_AdvancedOk)
        log(kAdvancedChanged);
    s.InitString = m_Init->text();
    // No baud rate chosen keeps the one the port works with.
    if (m_Baud->currentIndex() >= 0)
        s.BaudRate = m_Baud->currentText().toInt();
    // Not editable, so -1 means the stored value was not in the list; the record then keeps it.
    if (m_DialMode->currentIndex() >= 0)
        s.DialMode = m_DialMode->currentText();
    if (m_Port->currentIndex() >= 0)
        s.Port = m_Port->currentText();
    s.DetectOnOpen = m_Detect->isChecked() ? 1 : 0;
    s.ControllerType = m_Type->currentText();
    s.UseTcp = m_Internet->isChecked() ? 1 : 0;
    s.IpAddress = m_IpAddress->text();
    s.TcpPort = m_TcpPort->text();
    // The first wait must suit the line kind, which may have changed since it was set. A serial
    // wait of 40 becomes 0 on TCP, where 0 to 10 is allowed; a TCP wait of 0 becomes 1 on a serial
    // line, where at least 1 is needed.
    if (s.UseTcp) {
        if (s.FirstWait < 0 || s.FirstWait > 10)
            s.FirstWait = 0;
    } else if (s.FirstWait < 1) {
        s.FirstWait = 1;
    }
    // Any other text is stored as an empty version, without a message.
    s.SoftwareVersion = IsVersionText(m_Version->text()) ? m_Version->text() : QString();
    if (m_Changed)
        log(kSettingsChanged);
    QDialog::accept();
}
