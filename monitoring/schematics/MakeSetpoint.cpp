/*
 * Lets the user edit the settings of one schematic object, held as a tag of numbered text slots
 * plus font properties on the drawing control. Build creates the widgets in the constructor; the
 * first showEvent runs OnInitDialog, which parses the tag into m_Lines and fills the widgets. From
 * then on the widgets hold the state: UpdateControls derives what is visible and enabled from
 * them, and the click handlers call it again or adjust a small part. OnOK checks the input, writes
 * a new tag into m_Tag and sets the font on the control, while closing leaves both as they were.
 */
#include "monitoring/schematics/MakeSetpoint.h"

#include "common/CLabel.h"
#include "drawing/DrawingControl.h"
#include "link/TextNumber.h"
#include "monitoring/CNumEdit.h"
#include "monitoring/UpDownSpin.h"
#include "platform/MessageBox.h"
#include "platform/SliderRange.h"
#include "platform/StringTable.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

using namespace platform;

namespace {

// String table ids of the messages with which OnOK refuses: a function address under 8 characters,
// a text object without a font, and a setpoint without a name.
constexpr unsigned kIdNoFunction = 63659;
constexpr unsigned kIdNoFont = 63660;
constexpr unsigned kIdNoName = 63661;
// The upper and lower bounds take the whole int range, so their number boxes get no range of their
// own and value() does the limiting.
constexpr int kIntMin = std::numeric_limits<int>::min();
constexpr int kIntMax = std::numeric_limits<int>::max();

int Number(const QString& text)
{
    return TextNumber::decimal(text);
}

// Looks at the first character alone: "1" and "10" count as set, while "0", "01" and an empty slot
// count as not set.
bool Flag(const QString& value)
{
    return value.startsWith(QLatin1Char('1'));
}

QString FlagText(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

QLabel* Caption(const QString& text, QWidget* parent)
{
    return new QLabel(text, parent);
}

// Every pointer must be non-null. The normal state group has no bound, background or transparent
// box, so those members of it must not be passed here or to SetOn.
void SetShown(std::initializer_list<QWidget*> widgets, bool shown)
{
    for (QWidget* w : widgets)
        w->setVisible(shown);
}

void SetOn(std::initializer_list<QWidget*> widgets, bool on)
{
    for (QWidget* w : widgets)
        w->setEnabled(on);
}

} // namespace

// ---- the spin number ---------------------------------------------------------------------

int MakeSetpoint::SpinNumber::value() const
{
    // The box is read, not the spin control, because the box can hold a number the spin cannot
    // reach. Clamping happens as double, before the conversion to int: 10000000000 in a bound
    // becomes 2147483647 instead of overflowing. A fraction is cut off, so 7.9 gives 7.
    return int(std::clamp(CNumEdit::ReadNumber(edit->text()), double(minimum), double(maximum)));
}

void MakeSetpoint::SpinNumber::setValue(int value)
{
    // The spin control may cover less than the number's range; the box shows the number.
    spin->setValue(value);
    // Must come after the spin is set: its valueChanged connection from MakeSpin copies the spin's
    // own position into the box, and this line then puts the real number back. Out-of-range input
    // is clamped, so a font size of 3 in the range 5 to 100 shows as 5.
    edit->setText(QString::number(std::clamp(value, minimum, maximum)));
}

void MakeSetpoint::SpinNumber::setEnabled(bool on)
{
    edit->setEnabled(on);
    spin->setEnabled(on);
}

// ---- lists -------------------------------------------------------------------------------

const QStringList& MakeSetpoint::SetpointTypes()
{
    static const QStringList list{"Spincontrol",  "Wijzigbare spincontrol", "Nummer invoer",
                                  "Invoer tekst", "Wijzigbare keuzelijst",  "Keuzelijst",
                                  "Tijd invoer",  "Datum invoer"};
    return list;
}

// Suggestions for an editable list. The font is stored by name, so entries can be added or moved
// without affecting existing objects, and a font outside the list can be typed.
const QStringList& MakeSetpoint::FontNames()
{
    static const QStringList list{
        "Abadi MT Condensed Light", "Arial",        "Book Antiqua",   "Calisto MT",
        "Century Gothic",           "Copperplate Gothic Bold",        "Copperplate Gothic Light",
        "Courier",                  "Fixedsys",     "Lucida Handwriting", "Lucida Sans",
        "Lucida Sans Unicode",      "Marlett",      "Modem",          "MS Sans Serif",
        "MS Serif",                 "News Gothic MT", "OCR A Extended", "Small Fonts",
        "Symbol",                   "System",       "Terminal",       "Times New Roman"};
    return list;
}

// Suggestions shared by the upper, normal and lower state groups. The chosen or typed text itself
// goes into slots 43 to 45, so the order carries no meaning.
const QStringList& MakeSetpoint::StateTexts()
{
    static const QStringList list{"Alarm", "OK",          "Open",        "Dicht",    "Aan",
                                  "Uit",   "Hoog",        "Laag",        "Ketel lager",
                                  "Ketel hoger", "Overwerk", "Auto",     "Ja",       "Nee"};
    return list;
}

// Suggestions for the unit box. Slot 13 keeps the text and not the position, so a unit outside
// this list survives loading and saving.
const QStringList& MakeSetpoint::Units()
{
    static const QStringList list{
        QStringLiteral("\u00b0C"), "%", "sec.", "min.", "uur", "dag", "week", "maand", "jaar",
        "Bar", "mBar", "kg", "gr", "km", "m", "cm", "mm", QStringLiteral("m\u00b2"),
        QStringLiteral("m\u00b3"), "K", "g/kg", "ppm", "W", "kW", "kWh", "MWh", "Pa", "l", "m3/h",
        "kJ/kg", "Hz", "kHz", "m/s", "A", "mA", "V", "mV", "pH", "J"};
    return list;
}

// ---- building ----------------------------------------------------------------------------

MakeSetpoint::MakeSetpoint(const QString& tag, const QString& versionStamp, const QString& folderPath,
                           const QString& pageName, DrawingControl* control, QWidget* parent)
    : QDialog(parent), m_Tag(tag), m_VersionStamp(versionStamp), m_FolderPath(folderPath),
      m_PageName(pageName), m_Control(control)
{
    setObjectName(QStringLiteral("dialog%1").arg(kDialogId));
    setWindowTitle(QStringLiteral("Object instellingen"));
    Build();
}

MakeSetpoint::~MakeSetpoint() = default;

// Pairs a number box with a spin control. The returned struct is a handle of two pointers and a
// range, so copies of it drive the same widgets, which the parent owns. With limitEdit false the
// box itself accepts numbers outside the range and value() clamps them.
MakeSetpoint::SpinNumber MakeSetpoint::MakeSpin(QWidget* parent, int id, int minimum, int maximum,
                                                bool limitEdit)
{
    SpinNumber s;
    s.minimum = minimum;
    s.maximum = maximum;
    s.edit = new CNumEdit(parent);
    s.edit->SetFormat(QStringLiteral("%.0f"));
    if (limitEdit)
        s.edit->SetRange(minimum, maximum);
    auto* spin = new UpDownSpin(parent);
    spin->setObjectName(QStringLiteral("control%1").arg(id));
    spin->setFixedSize(16, 22);
    SetSliderRange(*spin, minimum, maximum);
    s.spin = spin;
    // The connection below reports later changes only, so the starting position has to be copied
    // into the box by hand.
    s.edit->setText(QString::number(s.spin->value()));
    CNumEdit* edit = s.edit;
    connect(s.spin, &QScrollBar::valueChanged, edit, [edit](int v) { edit->setText(QString::number(v)); });
    // The struct is captured by value because the local one is gone after the return. The capture
    // must follow the filling of all four members, or the buddy callback would read through an
    // unset pointer or with a wrong range.
    spin->SetBuddy(edit, [s] { return qint64(s.value()); });
    return s;
}

MakeSetpoint::Swatch MakeSetpoint::MakeSwatch(QWidget* parent, const QString& caption)
{
    Swatch s;
    s.caption = Caption(caption, parent);
    s.label = new CLabel(parent);
    s.label->setFixedSize(40, 18);
    s.label->setFrameShape(QFrame::Box);
    // Black until the tag is read. Colour and label background are separate, so whoever changes
    // the one must also set the other, as OnPickColour and OnInitDialog do.
    s.colour = Qt::black;
    s.label->SetBkColor(toColorRef(s.colour));
    return s;
}

// With bounds false the group gets no bound, transparent box or background swatch. Code that walks
// over the groups has to test for these, as readGroup does in OnInitDialog. The box is parented to
// m_ExtendedPart, which must exist by then.
void MakeSetpoint::BuildStateGroup(StateGroup& group, const QString& title, bool bounds)
{
    group.box = new QGroupBox(title, m_ExtendedPart);
    auto* grid = new QGridLayout(group.box);
    group.present = new QCheckBox(QStringLiteral("Aanwezig"), group.box);
    grid->addWidget(group.present, 0, 0);
    if (bounds) {
        // Both bound spins get id 0 here; Build gives them their distinct object names afterwards.
        group.bound = MakeSpin(group.box, 0, kIntMin, kIntMax, false);
        auto* row = new QHBoxLayout;
        row->addWidget(group.bound.edit);
        row->addWidget(group.bound.spin);
        grid->addLayout(row, 0, 1);
    }
    group.texts = new QComboBox(group.box);
    group.texts->setEditable(true);
    group.texts->addItems(StateTexts());
    // Adding items to an empty list selects the first one; clearing the selection keeps "Alarm"
    // from appearing as if it had been chosen.
    group.texts->setCurrentIndex(-1);
    grid->addWidget(group.texts, 1, 0, 1, 2);
    group.foreground = MakeSwatch(group.box, QStringLiteral("Voorgrondkleur"));
    grid->addWidget(group.foreground.caption, 2, 0);
    grid->addWidget(group.foreground.label, 2, 1);
    if (bounds) {
        group.transparent = new QCheckBox(QStringLiteral("Transparante"), group.box);
        grid->addWidget(group.transparent, 3, 0, 1, 2);
        group.background = MakeSwatch(group.box, QStringLiteral("Achtergrondkleur"));
        grid->addWidget(group.background.caption, 4, 0);
        grid->addWidget(group.background.label, 4, 1);
    }
}

// Creates the widgets and connections. Fixed-choice lists such as setpoint type, place and fill
// stay empty here and get their items in OnInitDialog.
void MakeSetpoint::Build()
{
    auto* main = new QVBoxLayout(this);

    // The top group: name, kind, field type, field settings, font.
    auto* top = new QWidget(this);
    auto* topGrid = new QGridLayout(top);
    topGrid->setContentsMargins(0, 0, 0, 0);
    topGrid->addWidget(Caption(QStringLiteral("Ojectnaam"), top), 0, 0);
    m_Name = new QLineEdit(top);
    topGrid->addWidget(m_Name, 0, 1);
    m_KindLabel = Caption(QStringLiteral("Type tag"), top);
    topGrid->addWidget(m_KindLabel, 0, 2);
    m_StampLabel = Caption(QString(), top);
    topGrid->addWidget(m_StampLabel, 0, 3);

    auto* types = new QGroupBox(QStringLiteral(" Veldtypes "), top);
    auto* typesLayout = new QVBoxLayout(types);
    m_FieldTypes = new QButtonGroup(this);
    int index = 0;
    for (const char* text : {"Waarde", "Setpoint", "Inzoom"}) {
        auto* radio = new QRadioButton(QString::fromLatin1(text), types);
        // The button ids 0, 1 and 2 are the field type numbers of slot 2, so the order of the
        // texts is part of the tag format. Field type 3 exists in tags but has no button.
        m_FieldTypes->addButton(radio, index++);
        typesLayout->addWidget(radio);
    }
    topGrid->addWidget(types, 1, 0, 1, 1);

    auto* settings = new QGroupBox(QStringLiteral(" Veldinstellingen "), top);
    auto* settingsGrid = new QGridLayout(settings);
    m_FunctionCaption = Caption(QStringLiteral("Functie"), settings);
    m_Function = new QLineEdit(settings);
    // Ten characters is the longer of the two address lengths IsStarAddress recognises.
    m_Function->setMaxLength(10);
    // Leaving this box is noticed through eventFilter, which then re-evaluates the infix field for
    // the new address.
    m_Function->installEventFilter(this);
    settingsGrid->addWidget(m_FunctionCaption, 0, 0);
    settingsGrid->addWidget(m_Function, 0, 1);
    m_SetpointTypeCaption = Caption(QStringLiteral("Setpoint type"), settings);
    m_SetpointType = new QComboBox(settings);
    settingsGrid->addWidget(m_SetpointTypeCaption, 1, 0);
    settingsGrid->addWidget(m_SetpointType, 1, 1);
    m_ZoomTargetCaption = Caption(QStringLiteral("Inzoom bestand"), settings);
    m_ZoomTarget = new QComboBox(settings);
    // Editable, so a target that is not among the pages of the folder can still be shown and kept.
    m_ZoomTarget->setEditable(true);
    settingsGrid->addWidget(m_ZoomTargetCaption, 2, 0);
    settingsGrid->addWidget(m_ZoomTarget, 2, 1);
    m_RangeCaption = Caption(QStringLiteral("Opsomming"), settings);
    m_Range = new QLineEdit(settings);
    settingsGrid->addWidget(m_RangeCaption, 3, 0);
    settingsGrid->addWidget(m_Range, 3, 1);
    m_DescriptionCaption = Caption(QStringLiteral("Omschrijving"), settings);
    m_Description = new QLineEdit(settings);
    settingsGrid->addWidget(m_DescriptionCaption, 4, 0);
    settingsGrid->addWidget(m_Description, 4, 1);
    topGrid->addWidget(settings, 1, 1, 1, 1);

    m_FontGroup = new QGroupBox(QStringLiteral(" Lettertype "), top);
    auto* fontGrid = new QGridLayout(m_FontGroup);
    m_FontName = new QComboBox(m_FontGroup);
    m_FontName->setEditable(true);
    m_FontName->addItems(FontNames());
    fontGrid->addWidget(m_FontName, 0, 0, 1, 2);
    fontGrid->addWidget(Caption(QStringLiteral("Grootte"), m_FontGroup), 1, 0);
    m_FontSize = MakeSpin(m_FontGroup, 1591, 5, 100, true);
    auto* sizeRow = new QHBoxLayout;
    sizeRow->addWidget(m_FontSize.edit);
    sizeRow->addWidget(m_FontSize.spin);
    fontGrid->addLayout(sizeRow, 1, 1);
    fontGrid->addWidget(Caption(QStringLiteral("Uitlijning"), m_FontGroup), 2, 0);
    m_Alignment = new QComboBox(m_FontGroup);
    fontGrid->addWidget(m_Alignment, 2, 1);
    m_Bold = new QCheckBox(QStringLiteral("Vet"), m_FontGroup);
    m_Italic = new QCheckBox(QStringLiteral("Schuin"), m_FontGroup);
    m_Strikethrough = new QCheckBox(QStringLiteral("Doorstreept"), m_FontGroup);
    m_Underline = new QCheckBox(QStringLiteral("Ondersteept"), m_FontGroup);
    fontGrid->addWidget(m_Bold, 3, 0);
    fontGrid->addWidget(m_Italic, 3, 1);
    fontGrid->addWidget(m_Strikethrough, 4, 0);
    fontGrid->addWidget(m_Underline, 4, 1);
    topGrid->addWidget(m_FontGroup, 1, 2, 1, 2);
    main->addWidget(top);

    // The extended part.
    m_ExtendedPart = new QWidget(this);
    auto* ext = new QGridLayout(m_ExtendedPart);
    ext->setContentsMargins(0, 0, 0, 0);
    BuildStateGroup(m_Upper, QStringLiteral(" Bovengrens "), true);
    BuildStateGroup(m_Normal, QStringLiteral(" Normaal "), false);
    BuildStateGroup(m_Lower, QStringLiteral(" Ondergrens "), true);
    // Replaces the shared name "control0" from BuildStateGroup, so that the two spins can be told
    // apart by object name.
    m_Upper.bound.spin->setObjectName(QStringLiteral("control1583"));
    m_Lower.bound.spin->setObjectName(QStringLiteral("control1584"));
    ext->addWidget(m_Upper.box, 0, 0);
    ext->addWidget(m_Normal.box, 1, 0);
    ext->addWidget(m_Lower.box, 2, 0);

    m_RotationGroup = new QGroupBox(QStringLiteral(" Rotatie "), m_ExtendedPart);
    auto* rot = new QGridLayout(m_RotationGroup);
    rot->addWidget(Caption(QStringLiteral("Graden"), m_RotationGroup), 0, 1);
    rot->addWidget(Caption(QStringLiteral("Bereik"), m_RotationGroup), 0, 2);
    rot->addWidget(Caption(QStringLiteral("Minimum"), m_RotationGroup), 1, 0);
    rot->addWidget(Caption(QStringLiteral("Maximum"), m_RotationGroup), 2, 0);
    // The index order is the order of the four numbers in slot 34: minimum angle, maximum angle,
    // range minimum, range maximum. OnInitDialog and OnOK both depend on it.
    m_Rotation[0] = MakeSpin(m_RotationGroup, 1586, 0, 360, true);
    m_Rotation[1] = MakeSpin(m_RotationGroup, 1587, 0, 360, true);
    m_Rotation[2] = MakeSpin(m_RotationGroup, 1585, -100000, 100000, true);
    m_Rotation[3] = MakeSpin(m_RotationGroup, 1588, -100000, 100000, true);
    // Grid row and column for each rotation index: angles in column 1, range in column 2. Index 2,
    // the range minimum, thus lands in row 1, column 2.
    const int cells[4][2] = {{1, 1}, {2, 1}, {1, 2}, {2, 2}};
    for (int i = 0; i < 4; ++i) {
        auto* row = new QHBoxLayout;
        row->addWidget(m_Rotation[i].edit);
        row->addWidget(m_Rotation[i].spin);
        rot->addLayout(row, cells[i][0], cells[i][1]);
    }
    ext->addWidget(m_RotationGroup, 0, 1);

    auto* right = new QWidget(m_ExtendedPart);
    auto* rightGrid = new QGridLayout(right);
    m_ParameterPart = new QWidget(right);
    auto* params = new QGridLayout(m_ParameterPart);
    params->setContentsMargins(0, 0, 0, 0);
    params->addWidget(Caption(QStringLiteral("Parameter subsysteem"), m_ParameterPart), 0, 0);
    m_SubsystemParam = MakeSpin(m_ParameterPart, 1590, 1, 99, true);
    params->addWidget(m_SubsystemParam.edit, 0, 1);
    params->addWidget(m_SubsystemParam.spin, 0, 2);
    params->addWidget(Caption(QStringLiteral("Parameter subgroep"), m_ParameterPart), 1, 0);
    m_SubgroupParam = MakeSpin(m_ParameterPart, 1589, 1, 99, true);
    params->addWidget(m_SubgroupParam.edit, 1, 1);
    params->addWidget(m_SubgroupParam.spin, 1, 2);
    rightGrid->addWidget(m_ParameterPart, 0, 0, 1, 2);
    m_Alarm = new QCheckBox(QStringLiteral("Alarm"), right);
    m_Blocked = new QCheckBox(QStringLiteral("Blokkeer"), right);
    m_Blockable = new QCheckBox(QStringLiteral("Waarde kunnen blokkeren"), right);
    rightGrid->addWidget(m_Alarm, 1, 0);
    rightGrid->addWidget(m_Blocked, 1, 1);
    rightGrid->addWidget(m_Blockable, 2, 0, 1, 2);
    m_Function2Caption = Caption(QStringLiteral("Functie 2"), right);
    m_Function2 = new QLineEdit(right);
    m_Function2->setMaxLength(10);
    rightGrid->addWidget(m_Function2Caption, 3, 0);
    rightGrid->addWidget(m_Function2, 3, 1);
    ext->addWidget(right, 1, 1, 2, 1);

    auto* format = new QGroupBox(m_ExtendedPart);
    auto* formatGrid = new QGridLayout(format);
    m_FromController = new QCheckBox(QStringLiteral("Omschrijving uit Brixor halen"), format);
    formatGrid->addWidget(m_FromController, 0, 0, 1, 2);
    int row = 1;
    // Takes the caption by reference to fill the member pointer, and advances the shared row
    // counter, so the order of the calls is the order on screen.
    const auto addRow = [&](QLabel*& caption, const QString& text, QWidget* field) {
        caption = Caption(text, format);
        formatGrid->addWidget(caption, row, 0);
        formatGrid->addWidget(field, row, 1);
        ++row;
    };
    m_Place = new QComboBox(format);
    addRow(m_PlaceCaption, QStringLiteral("Plaats omschrijving"), m_Place);
    m_Case = new QComboBox(format);
    addRow(m_CaseCaption, QStringLiteral("Opmaak omschrijving"), m_Case);
    m_Infix = new QComboBox(format);
    m_Infix->setEditable(true);
    m_Infix->addItems({QStringLiteral(":"), QStringLiteral(";"), QStringLiteral("-")});
    addRow(m_InfixCaption, QStringLiteral("Tussenvoegsel"), m_Infix);
    m_Precision = new QLineEdit(format);
    // Accepts digits or nothing, which rules out a sign or a decimal point in the precision.
    m_Precision->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_Precision));
    addRow(m_PrecisionCaption, QStringLiteral("Nauwkeurigheid"), m_Precision);
    auto* replace = new QWidget(format);
    auto* replaceRow = new QHBoxLayout(replace);
    replaceRow->setContentsMargins(0, 0, 0, 0);
    m_ReplaceFrom = new QLineEdit(replace);
    // Slot 17 stores both replacement characters side by side without a separator, so each box may
    // hold one character at most.
    m_ReplaceFrom->setMaxLength(1);
    m_ReplaceTo = new QLineEdit(replace);
    m_ReplaceTo->setMaxLength(1);
    replaceRow->addWidget(m_ReplaceFrom);
    replaceRow->addWidget(Caption(QStringLiteral("="), replace));
    replaceRow->addWidget(m_ReplaceTo);
    addRow(m_ReplaceCaption, QStringLiteral("Karakter vervanging"), replace);
    m_Headers = new QCheckBox(QStringLiteral("Kopteksten"), format);
    // Hidden and outside the grid, yet still needed: it carries slot 9 from the loaded tag to the
    // written one.
    m_Headers->hide();
    m_Factor = new QLineEdit(format);
    addRow(m_FactorCaption, QStringLiteral("Faktor"), m_Factor);
    m_Fill = new QComboBox(format);
    addRow(m_FillCaption, QStringLiteral("Vulling van figuur"), m_Fill);
    m_UnitType = new QComboBox(format);
    addRow(m_UnitTypeCaption, QStringLiteral("Eenheid type"), m_UnitType);
    m_Unit = new QComboBox(format);
    m_Unit->setEditable(true);
    m_Unit->addItems(Units());
    m_Unit->setCurrentIndex(-1);
    addRow(m_UnitCaption, QStringLiteral("Eenheid"), m_Unit);
    ext->addWidget(format, 0, 2, 3, 1);
    main->addWidget(m_ExtendedPart);

    auto* buttons = new QHBoxLayout;
    m_OkButton = new QPushButton(QStringLiteral("OK"), this);
    m_OkButton->setDefault(true);
    m_ExtendedButton = new QPushButton(QStringLiteral("Uitgebreid >>"), this);
    m_CloseButton = new QPushButton(QStringLiteral("Sluiten"), this);
    for (QPushButton* b : {m_OkButton, m_ExtendedButton, m_CloseButton}) {
        b->setFixedSize(126, 28);
        // Without this, a focused button could take over the default role in a dialog. OK stays
        // the one that Enter in a field triggers.
        b->setAutoDefault(false);
        buttons->addStretch();
        buttons->addWidget(b);
    }
    buttons->addStretch();
    main->addLayout(buttons);

    connect(m_OkButton, &QPushButton::clicked, this, &MakeSetpoint::OnOK);
    connect(m_CloseButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ExtendedButton, &QPushButton::clicked, this, &MakeSetpoint::OnToggleExtended);
    // The signals used here are clicked, idClicked and activated, which fire for user actions and
    // not for setChecked or setCurrentIndex. Filling the widgets in OnInitDialog therefore does
    // not run the rules on half-loaded values.
    for (QAbstractButton* b : {static_cast<QAbstractButton*>(m_Upper.present), static_cast<QAbstractButton*>(m_Normal.present),
                               static_cast<QAbstractButton*>(m_Lower.present), static_cast<QAbstractButton*>(m_Alarm),
                               static_cast<QAbstractButton*>(m_Blocked), static_cast<QAbstractButton*>(m_FromController)})
        connect(b, &QAbstractButton::clicked, this, &MakeSetpoint::OnChoiceChanged);
    connect(m_FieldTypes, &QButtonGroup::idClicked, this, &MakeSetpoint::OnChoiceChanged);
    connect(m_SetpointType, &QComboBox::activated, this, &MakeSetpoint::OnChoiceChanged);
    connect(m_Place, &QComboBox::activated, this, &MakeSetpoint::OnChoiceChanged);
    connect(m_Upper.transparent, &QAbstractButton::clicked, this, &MakeSetpoint::OnUpperTransparent);
    connect(m_Lower.transparent, &QAbstractButton::clicked, this, &MakeSetpoint::OnLowerTransparent);
    connect(m_UnitType, &QComboBox::activated, this, &MakeSetpoint::OnUnitTypeChanged);
    // Unlike clicked, textChanged also fires when code sets the text, so the two bound handlers
    // check m_Initialised themselves.
    connect(m_Upper.bound.edit, &QLineEdit::textChanged, this, &MakeSetpoint::OnUpperValueChanged);
    connect(m_Lower.bound.edit, &QLineEdit::textChanged, this, &MakeSetpoint::OnLowerValueChanged);
    for (Swatch* s : {&m_Upper.foreground, &m_Upper.background, &m_Normal.foreground,
                      &m_Lower.foreground, &m_Lower.background})
        connect(s->label, &CLabel::linkClicked, this, [this, s] { OnPickColour(*s); });
}

// Returns null for an index without a radio button, such as field type 3.
QRadioButton* MakeSetpoint::fieldType(int index) const
{
    return qobject_cast<QRadioButton*>(m_FieldTypes->button(index));
}

// ---- opening -----------------------------------------------------------------------------

void MakeSetpoint::showEvent(QShowEvent* event)
{
    if (!m_Initialised)
        OnInitDialog();
    QDialog::showEvent(event);
}

// Blocks until the dialog closes. OnOK ends it with Accepted and the close button with Rejected;
// only after Accepted does m_Tag hold a new tag.
int MakeSetpoint::DoModal()
{
    return exec();
}

// Reads three decimal digits each for red, green and blue: "000128255" gives 0, 128, 255. A text
// under nine characters gives black. The mask keeps every part within 0 to 255, so 300 becomes 44.
QColor MakeSetpoint::ReadColour(const QString& value)
{
    if (value.size() < 9)
        return Qt::black;
    return QColor(TextNumber::decimalAt(value, 0, 3) & 0xFF, TextNumber::decimalAt(value, 3, 3) & 0xFF,
                  TextNumber::decimalAt(value, 6, 3) & 0xFF);
}

// Inverse of ReadColour. The zero padding is essential because the parts are found by position: 0,
// 128, 255 must become "000128255".
QString MakeSetpoint::ColourText(const QColor& colour)
{
    return QString::asprintf("%03d%03d%03d", colour.red(), colour.green(), colour.blue());
}

// The list texts begin with their two-digit code, so "02 - Eenheid door engineering" yields "02".
// Without a selection the slot stays empty.
QString MakeSetpoint::FirstTwo(const QComboBox* list)
{
    return list->currentIndex() >= 0 ? list->currentText().left(2) : QString();
}

// Spreads the tag slots over the widgets. The parsed slots stay in m_Lines because OnOK may need
// the old field type. The order matters at the end: the rules run once everything is loaded, and
// m_Initialised is set last.
void MakeSetpoint::OnInitDialog()
{
    for (Swatch* s : {&m_Upper.foreground, &m_Upper.background, &m_Normal.foreground,
                      &m_Lower.foreground, &m_Lower.background}) {
        s->label->SetLink(true, true);
        s->label->SetLinkCursor(QCursor(Qt::PointingHandCursor));
    }
    ObjectTag::Slots& t = m_Lines;
    ObjectTag::ParseObjectTag(m_Tag, t);

    m_StampLabel->setText(t[0]);
    m_ObjectKind = Number(t[1]);
    static const char* const kinds[] = {"Tekst", "Lijn", "Figuur", "Groep"};
    m_KindLabel->setText(m_ObjectKind >= 0 && m_ObjectKind <= 3 ? QString::fromLatin1(kinds[m_ObjectKind])
                                                                  : QString());
    // Remembered separately because a type without a radio button, such as 3, leaves all buttons
    // unchecked. CurrentFieldType falls back on this value.
    m_TagFieldType = Number(t[2]);
    if (QAbstractButton* radio = m_FieldTypes->button(m_TagFieldType))
        radio->setChecked(true);

    m_SetpointType->addItems(SetpointTypes());
    // A number past the end of the list selects nothing instead of a wrong type.
    m_SetpointType->setCurrentIndex(Number(t[3]) < m_SetpointType->count() ? Number(t[3]) : -1);
    m_Function->setText(t[6]);
    m_Function2->setText(t[7]);
    m_Range->setText(t[5]);

    const bool isText = m_ObjectKind == 0;
    m_Alignment->addItems({QStringLiteral("00 - Links"), QStringLiteral("01 - Midden"), QStringLiteral("02 - Rechts")});
    if (isText) {
        // A zoom object, or a value without a function address, takes its description from the
        // text on the drawing. Other text objects take it from slot 10, and so do these when there
        // is no control.
        const bool ownText = m_TagFieldType == 2 || (m_TagFieldType == 0 && t[6].isEmpty());
        m_Description->setText(ownText && m_Control ? m_Control->text() : t[10]);
        if (m_Control) {
            // The font belongs to the control and is not part of the tag; OnOK writes it back the
            // same way.
            m_FontName->setCurrentText(m_Control->property(ObjectProperty::FontName).toString());
            m_FontSize.setValue(int(m_Control->property(ObjectProperty::FontSize).toDouble()));
            m_Bold->setChecked(m_Control->property(ObjectProperty::Bold).toBool());
            m_Italic->setChecked(m_Control->property(ObjectProperty::Italic).toBool());
            m_Underline->setChecked(m_Control->property(ObjectProperty::Underline).toBool());
            m_Strikethrough->setChecked(m_Control->property(ObjectProperty::Strikethrough).toBool());
            m_Alignment->setCurrentIndex(m_Control->property(ObjectProperty::Alignment).toInt());
        }
        m_FromController->setChecked(t[48] == QLatin1String("1"));
    } else {
        m_Description->clear();
        m_FromController->setChecked(false);
    }

    m_Name->setText(t[4]);
    m_Infix->setCurrentText(t[8]);
    m_Unit->setCurrentText(t[13]);
    m_Precision->setText(t[15]);
    m_Factor->setText(t[16]);
    m_ReplaceFrom->setText(t[17].mid(0, 1));
    m_ReplaceTo->setText(t[17].mid(1, 1));
    m_Headers->setChecked(t[9] == QLatin1String("1"));

    // Fills one state group. For the normal group the bound, background and transparent arguments
    // are empty strings that are never used, since the matching widget pointers are tested first.
    const auto readGroup = [](StateGroup& g, const QString& bound, const QString& present,
                              const QString& texts, const QString& fore, const QString& back,
                              const QString& transparent) {
        if (g.bound.edit)
            g.bound.setValue(Number(bound));
        g.present->setChecked(Flag(present));
        g.texts->setCurrentText(texts);
        g.foreground.colour = ReadColour(fore);
        g.foreground.label->SetBkColor(toColorRef(g.foreground.colour));
        if (g.transparent) {
            g.background.colour = ReadColour(back);
            g.background.label->SetBkColor(toColorRef(g.background.colour));
            g.transparent->setChecked(Flag(transparent));
        }
    };
    // Argument order is bound, present, text, foreground, background, transparent, which is not
    // the slot order: for the upper group the present flag is slot 22 and the colours are slots 19
    // and 20.
    readGroup(m_Upper, t[18], t[22], t[44], t[19], t[20], t[21]);
    readGroup(m_Lower, t[23], t[27], t[45], t[24], t[25], t[26]);
    readGroup(m_Normal, QString(), t[30], t[43], t[28], QString(), QString());
    m_Alarm->setChecked(Flag(t[31]));
    m_Blocked->setChecked(Flag(t[32]));

    // Selects by position, so each list must be in the order of its number prefixes without gaps:
    // slot value 03 has to find "03 - Achter" at index 3. A number outside the list selects
    // nothing.
    const auto fillList = [](QComboBox* list, const QStringList& items, const QString& line) {
        list->addItems(items);
        const int index = Number(line);
        list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
    };
    fillList(m_Place, {"00 - Geen", "01 - Voor", "02 - Onder", "03 - Achter", "04 - Boven"}, t[11]);
    fillList(m_Case,
             {"00 - Zelfde laten als het is", "01 - Alles met hoofdlettters", "02 - Alles met kleine lettters",
              "03 - Eerste hoofdletter, rest kleine letters"},
             t[12]);
    fillList(m_UnitType, {"00 - Geen eenheid", "01 - Eenheid als in Brixor", "02 - Eenheid door engineering"}, t[14]);
    fillList(m_Fill,
             {"00 - Solid", "01 - Transparant", "02 - Horizontale lijnen", "03 - Verticale lijnen",
              "04 - Upward Diagonal", "05 - Downward Diagonal", "06 - Cross", "07 - Cross diagonal"},
             t[29]);

    // Rotation: minimum angle, maximum angle, range minimum, range maximum.
    const QString& rotation = t[34];
    // Traced for "0,90,10,50": the parts start at 0, 2, 5 and 8 and give 0, 90, 10 and 50. The
    // last part has no closing comma and runs to the end of the text.
    qsizetype start = 0;
    for (int part = 0; part < 4; ++part) {
        const qsizetype comma = part < 3 ? rotation.indexOf(QLatin1Char(','), start) : rotation.size();
        if (comma < 0) {
            // A text without commas, such as "45", is a lone minimum angle; the other three
            // numbers keep their starting values.
            if (part == 0 && !rotation.isEmpty())
                m_Rotation[0].setValue(Number(rotation));
            break;
        }
        // A text that ends on its third comma, such as "0,90,10,", has no fourth number, so the
        // range maximum keeps its starting value.
        if (part == 3 && start >= rotation.size())
            break;
        m_Rotation[part].setValue(Number(rotation.mid(start, comma - start)));
        start = comma + 1;
    }
    // An empty slot leaves the spin at its starting value instead of forcing a parsed number into
    // the range 1 to 99.
    if (!t[35].isEmpty())
        m_SubgroupParam.setValue(Number(t[35]));
    if (!t[36].isEmpty())
        m_SubsystemParam.setValue(Number(t[36]));

    // Zoom targets: the other pages of the folder.
    const QStringList pages =
        QDir(m_FolderPath).entryList({QStringLiteral("*.mdp"), QStringLiteral("*.MDP")}, QDir::Files, QDir::Name);
    // The limit applies to the files looked at, so the object's own page, which is skipped, counts
    // towards it too.
    for (qsizetype i = 0; i < pages.size() && i < kMaxZoomFiles; ++i) {
        if (pages[i] != m_PageName)
            m_ZoomTarget->addItem(pages[i]);
    }
    // Must follow the filling, because adding the first item to an empty list puts that item in
    // the edit box. The stored target is shown even when no such page is in the list.
    m_ZoomTarget->setCurrentText(t[33]);

    // Compared as a number, unlike the other flags, so "01" also counts as set here.
    m_Blockable->setChecked(Number(t[47]) == 1);

    UpdateControls();
    OnToggleExtended();
    m_Initialised = true;
}

// ---- the rules ---------------------------------------------------------------------------

int MakeSetpoint::CurrentFieldType() const
{
    const int checked = m_FieldTypes->checkedId();
    return checked >= 0 ? checked : m_TagFieldType;
}

// Recognises two forms: 8 characters with the star at index 5, as in "12345*78", and 10 characters
// with it at index 7, as in "1234567*90". The size is tested first, which keeps at() within the
// text.
bool MakeSetpoint::IsStarAddress() const
{
    const QString address = m_Function->text();
    return (address.size() == 8 && address.at(5) == QLatin1Char('*')) ||
           (address.size() == 10 && address.at(7) == QLatin1Char('*'));
}

// Derives visibility and enabled state from the current widget values, apart from object kind and
// the fallback field type, so it can be called again after any change. Types 1 and 3 count as
// setpoints, 2 is a zoom, and anything else is a value. Disabled fields keep their contents; OnOK
// decides what is written.
void MakeSetpoint::UpdateControls()
{
    const int type = CurrentFieldType();
    const bool zoom = type == 2;
    const bool setpoint = type == 1 || type == 3;
    const bool value = !zoom && !setpoint;
    const bool isText = m_ObjectKind == 0;
    const int st = m_SetpointType->currentIndex();
    const bool timeDate = setpoint && (st == 6 || st == 7);
    // Index 0 is "00 - Geen" and -1 means nothing selected; in both cases there is no description
    // to place, so its own fields are switched off.
    const bool place = m_Place->currentIndex() > 0;
    const bool fromController = m_FromController->isChecked();
    const bool alarmOrBlock = m_Alarm->isChecked() || m_Blocked->isChecked();
    const int unitType = m_UnitType->currentIndex();

    SetShown({m_SetpointType, m_SetpointTypeCaption}, setpoint);
    SetShown({m_ZoomTarget, m_ZoomTargetCaption}, zoom);
    SetShown({m_Function, m_FunctionCaption}, !zoom);
    SetShown({m_Blockable}, setpoint);
    SetShown({m_Function2, m_Function2Caption}, type == 3);
    SetShown({m_Range, m_RangeCaption}, setpoint);
    SetOn({m_Range, m_RangeCaption}, !timeDate);
    // Setpoint types 0 to 2 are numeric and use the field as minimum and maximum; for the others
    // it is an enumeration.
    m_RangeCaption->setText(setpoint && st >= 0 && st <= 2 ? QStringLiteral("Min. en max.")
                                                           : QStringLiteral("Opsomming"));
    SetShown({m_ParameterPart}, zoom);

    SetOn({m_Place, m_PlaceCaption}, !zoom && isText);
    SetOn({m_Case, m_CaseCaption, m_FromController}, !zoom && isText && place);
    // A zoom object with text can always edit its description. Otherwise it needs a chosen place,
    // and the text must not be set to come from the controller.
    SetOn({m_Description, m_DescriptionCaption}, zoom ? isText : isText && place && !fromController);
    SetOn({m_Infix, m_InfixCaption}, !zoom && isText && IsStarAddress());
    SetOn({m_UnitType, m_Precision, m_UnitTypeCaption, m_PrecisionCaption},
          value ? isText : setpoint && !timeDate);
    // The unit can be typed when the unit type is 2, set by engineering. For a setpoint it is also
    // open while no unit type is selected.
    SetOn({m_Unit, m_UnitCaption},
          value ? isText && unitType == 2 : setpoint && !timeDate && (unitType == 2 || unitType < 0));
    SetOn({m_ReplaceFrom, m_ReplaceTo, m_ReplaceCaption}, !zoom && isText && !timeDate);
    SetOn({m_Normal.texts}, !zoom && isText && m_Normal.present->isChecked());
    for (StateGroup* g : {&m_Upper, &m_Lower})
        SetOn({g->texts}, !zoom && isText && g->present->isChecked() && !timeDate);
    // On a setpoint the normal state can be switched only for a text object; on values and zooms
    // the box is always open.
    SetOn({m_Normal.present}, setpoint ? isText : true);
    const bool normalShown = m_Normal.present->isChecked();
    SetOn({m_Normal.foreground.label, m_Normal.foreground.caption}, normalShown);
    SetShown({m_Normal.foreground.label}, normalShown);

    const bool bounds = !zoom && !timeDate;
    SetOn({m_Factor, m_FactorCaption}, bounds);
    for (StateGroup* g : {&m_Upper, &m_Lower}) {
        g->bound.setEnabled(bounds);
        g->present->setEnabled(bounds);
        const bool present = g->present->isChecked();
        SetOn({g->foreground.label, g->foreground.caption}, bounds && present);
        SetShown({g->foreground.label}, bounds && present);
        // Alarm and block rule out a background of one's own, as do zooms and time or date inputs,
        // so swatch and transparent box are closed whatever the group's present box says.
        if (!bounds || alarmOrBlock) {
            SetOn({g->background.label, g->transparent}, false);
            SetShown({g->background.label, g->background.caption}, false);
        } else {
            // The background counts only when the state is present and not transparent. The
            // transparent box itself depends on present alone; otherwise ticking it would lock it.
            const bool background = present && !g->transparent->isChecked();
            SetShown({g->background.label, g->background.caption}, background);
            SetOn({g->background.label}, background);
            SetOn({g->transparent}, present);
        }
    }
    SetShown({m_Alarm, m_Blocked}, !zoom && !timeDate);
    for (SpinNumber& r : m_Rotation)
        r.setEnabled(bounds);
    SetOn({m_Fill, m_FillCaption}, !zoom && m_ObjectKind == 2);
    SetOn({m_FontGroup}, isText);
}

void MakeSetpoint::OnChoiceChanged()
{
    UpdateControls();
}

// Updates one group without the full rules. That suffices because UpdateControls enables the
// transparent box only when the state is present, bounds apply and neither alarm nor block is set.
void MakeSetpoint::ApplyTransparent(StateGroup& group)
{
    const bool transparent = group.transparent->isChecked();
    SetShown({group.background.label, group.background.caption}, !transparent);
    group.background.label->setEnabled(!transparent);
}

void MakeSetpoint::OnUpperTransparent()
{
    ApplyTransparent(m_Upper);
}

void MakeSetpoint::OnLowerTransparent()
{
    ApplyTransparent(m_Lower);
}

// Being able to pick a unit type already means that UpdateControls allows one here, so checking
// for index 2 gives the same result as the full rule.
void MakeSetpoint::OnUnitTypeChanged()
{
    SetOn({m_Unit, m_UnitCaption}, m_UnitType->currentIndex() == 2);
}

// The bound being edited wins and the other follows: with lower at 20, setting upper to 15 also
// makes lower 15. That change calls OnLowerValueChanged, which finds the two equal and stops. The
// m_Initialised test keeps loading from altering the stored pair.
void MakeSetpoint::OnUpperValueChanged()
{
    if (m_Initialised && m_Upper.bound.value() < m_Lower.bound.value())
        m_Lower.bound.setValue(m_Upper.bound.value());
}

// Mirror of OnUpperValueChanged: with upper at 50, setting lower to 60 raises upper to 60.
void MakeSetpoint::OnLowerValueChanged()
{
    if (m_Initialised && m_Lower.bound.value() > m_Upper.bound.value())
        m_Upper.bound.setValue(m_Lower.bound.value());
}

// Repeats the infix condition of UpdateControls for the new address. It runs on leaving the box,
// so the infix field does not switch on and off while an address is being typed.
void MakeSetpoint::OnFunctionKillFocus()
{
    SetOn({m_Infix, m_InfixCaption}, m_ObjectKind == 0 && CurrentFieldType() != 2 && IsStarAddress());
}

bool MakeSetpoint::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_Function && event->type() == QEvent::FocusOut)
        OnFunctionKillFocus();
    // The event is passed on after the extra work, so the line edit still handles its own loss of
    // focus.
    return QDialog::eventFilter(watched, event);
}

void MakeSetpoint::OnPickColour(Swatch& swatch)
{
    const QColor chosen = QColorDialog::getColor(swatch.colour, this);
    // Cancelling the colour dialog returns an invalid colour, and the swatch then keeps the one it
    // had.
    if (!chosen.isValid())
        return;
    swatch.colour = chosen;
    swatch.label->SetBkColor(toColorRef(chosen));
}

// Flips m_Extended first, so the call from OnInitDialog opens the dialog in the opposite of the
// member's starting value. Each call also resizes the dialog and moves it to the same fixed
// position.
void MakeSetpoint::OnToggleExtended()
{
    m_Extended = !m_Extended;
    m_ExtendedPart->setVisible(m_Extended);
    m_ExtendedButton->setText(m_Extended ? QStringLiteral("Standaard <<") : QStringLiteral("Uitgebreid >>"));
    if (m_Extended) {
        // The swatches follow their groups again.
        UpdateControls();
    }
    adjustSize();
    move(100, 49);
}

// ---- OK ----------------------------------------------------------------------------------

void MakeSetpoint::OnOK()
{
    const int type = CurrentFieldType();
    const bool isText = m_ObjectKind == 0;
    unsigned message = 0;
    if (type == 1 || type == 3) {
        if (m_Function->text().size() < 8)
            message = kIdNoFunction;
        else if (m_Name->text().isEmpty())
            message = kIdNoName;
    }
    // Checked last and overwrites an earlier message, so a text setpoint that lacks both its
    // function address and its font reports the font.
    if (isText && m_FontName->currentText().isEmpty())
        message = kIdNoFont;
    if (message != 0) {
        MessageBox(LoadString(message), MB_OK);
        return;
    }

    // Starts from fresh slots rather than m_Lines; of the loaded tag only slot 2 can be carried
    // over directly.
    ObjectTag::Slots t;
    const int st = m_SetpointType->currentIndex();
    t[0] = m_VersionStamp;
    t[1] = QString::asprintf("%02d", m_ObjectKind);
    // Field type 03 has no radio button: OK keeps it.
    t[2] = m_FieldTypes->checkedId() >= 0 ? QString::asprintf("%02d", m_FieldTypes->checkedId()) : m_Lines[2];
    t[3] = QString::asprintf("%02d", st);
    t[4] = m_Name->text();
    if (st == 6 || st == 7) {
        // Slot number and value for time and date inputs, whose bound fields UpdateControls has
        // disabled. For instance, slot 18 gets an upper bound of 100, slot 23 a lower bound of 0,
        // and slots 19 and 24 the colour 225, 0, 0. The range, second function, unit, factor and
        // replacement slots are not filled here.
        const char* const fixed[][2] = {{"18", "100"}, {"19", "225000000"}, {"20", "000000000"}, {"21", "1"},
                                        {"22", "1"},   {"23", "0"},         {"24", "225000000"}, {"25", "000000000"},
                                        {"26", "1"},   {"27", "1"},         {"29", "00"},        {"31", "0"},
                                        {"32", "0"}};
        for (const auto& line : fixed)
            t[std::size_t(QByteArray(line[0]).toInt())] = QString::fromLatin1(line[1]);
    } else {
        t[5] = m_Range->text();
        t[7] = m_Function2->text();
        t[13] = m_Unit->currentText();
        t[14] = FirstTwo(m_UnitType);
        t[15] = m_Precision->text();
        // An empty factor is written as 1, which leaves a multiplied value unchanged.
        t[16] = m_Factor->text().isEmpty() ? QStringLiteral("1") : m_Factor->text();
        t[17] = m_ReplaceFrom->text() + m_ReplaceTo->text();
        t[18] = QString::number(m_Upper.bound.value());
        t[23] = QString::number(m_Lower.bound.value());
        t[19] = ColourText(m_Upper.foreground.colour);
        t[20] = ColourText(m_Upper.background.colour);
        t[24] = ColourText(m_Lower.foreground.colour);
        t[25] = ColourText(m_Lower.background.colour);
        t[21] = FlagText(m_Upper.transparent->isChecked());
        t[22] = FlagText(m_Upper.present->isChecked());
        t[26] = FlagText(m_Lower.transparent->isChecked());
        t[27] = FlagText(m_Lower.present->isChecked());
        // Writes "00" without a selection, where FirstTwo would leave the slot empty.
        t[29] = m_Fill->currentIndex() >= 0 && m_Fill->currentText().size() > 2 ? m_Fill->currentText().left(2)
                                                                                 : QStringLiteral("00");
        t[31] = FlagText(m_Alarm->isChecked());
        t[32] = FlagText(m_Blocked->isChecked());
    }
    t[6] = m_Function->text();
    t[8] = m_Infix->currentText();
    t[9] = FlagText(m_Headers->isChecked());
    // The description is stored for a text object unless it comes from the controller; a zoom
    // ignores that box and keeps its text. Objects that are not text get an empty slot.
    t[10] = isText && (!m_FromController->isChecked() || type == 2) ? m_Description->text() : QString();
    t[11] = m_Place->currentIndex() >= 0 && m_Place->currentText().size() > 2 ? m_Place->currentText().left(2)
                                                                               : QStringLiteral("00");
    t[12] = FirstTwo(m_Case);
    t[28] = ColourText(m_Normal.foreground.colour);
    t[30] = FlagText(m_Normal.present->isChecked());
    t[33] = m_ZoomTarget->currentText();
    // Must keep the order and the commas OnInitDialog splits on, for example "0,90,10,50".
    t[34] = QStringLiteral("%1,%2,%3,%4")
                .arg(m_Rotation[0].value())
                .arg(m_Rotation[1].value())
                .arg(m_Rotation[2].value())
                .arg(m_Rotation[3].value());
    t[35] = QString::number(m_SubgroupParam.value());
    t[36] = QString::number(m_SubsystemParam.value());
    // These slots have no widget and are written as "00" whatever the loaded tag held there; the
    // same goes for slot 46.
    for (int line = 37; line <= 42; ++line)
        t[std::size_t(line)] = QStringLiteral("00");
    t[43] = m_Normal.texts->currentText();
    t[44] = m_Upper.texts->currentText();
    t[45] = m_Lower.texts->currentText();
    t[46] = QStringLiteral("00");
    t[47] = FlagText(m_Blockable->isChecked());
    t[48] = FlagText(m_FromController->isChecked());
    m_Tag = ObjectTag::FormatObjectTag(t, ObjectTag::kWrittenLines);

    // The font is the only thing set on the control here; the new tag and description stay in
    // m_Tag.
    if (isText && m_Control) {
        m_Control->setProperty(ObjectProperty::FontName, m_FontName->currentText());
        m_Control->setProperty(ObjectProperty::FontSize, double(m_FontSize.value()));
        m_Control->setProperty(ObjectProperty::Bold, m_Bold->isChecked());
        m_Control->setProperty(ObjectProperty::Italic, m_Italic->isChecked());
        m_Control->setProperty(ObjectProperty::Underline, m_Underline->isChecked());
        m_Control->setProperty(ObjectProperty::Strikethrough, m_Strikethrough->isChecked());
        // Without a selection the index is -1, which is raised to 0, the left alignment.
        m_Control->setProperty(ObjectProperty::Alignment, std::max(0, m_Alignment->currentIndex()));
    }
    done(Accepted);
}
