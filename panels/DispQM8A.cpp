/*
 * Builds the window of a large-family panel on one of three forms and links it to a DispQM8APanel.
 * The constructor creates the panel, then the display labels, keys and pictures, which are indexed
 * by control id, and sizes the window around them. Clicks and timer ticks go to the panel; its
 * answers come back through ShowDisplay, ShowShift and ShowLamp, which copy its state to the
 * widgets. OnInitialUpdate sets plate and titles and starts the panel, and OnDestroy stops the
 * timers and closes it. Without an application or main window there is no panel, and the window is
 * drawn but does nothing.
 */
#include "panels/DispQM8A.h"

#include "datastore/Orvelix_db.h"
#include "panels/DispQM7BArt.h"
#include "panels/DispQM7BKey.h"
#include "panels/DispQM8AArt.h"
#include "panels/PanelDisplayFont.h"
#include "platform/CDocument.h"
#include "platform/CMDIChildWnd.h"
#include "platform/StringTable.h"
#include "shell/CMainFrame.h"
#include "shell/COrvelixApp.h"
#include "shell/database.h"

#include <QLabel>
#include <cmath>

namespace {

constexpr unsigned kBrixor = 63207;
constexpr unsigned kConnectedTo = 63343;

// These ids index m_keys and m_controls, so two widgets must not share one. The bars of form 272
// take kFirstBar + 0 to 4, which keeps 1319 to 1323 occupied.
enum Control : int {
    kDisp = 1045, kShift = 1085, kShiftLit = 1089, kUp = 1047, kDown = 1062, kLeft = 1048,
    kRight = 1049, kMenu = 1063, kIng = 1046, kHelpp = 1083, kAlarm = 1084, kVeld1 = 1064,
    kVeld2 = 1065, kVeld3 = 1066, kVeld4 = 1067, kEnter = 1068, kNul = 1069, kEen = 1070,
    kTwee = 1071, kDrie = 1072, kVier = 1073, kVijf = 1074, kZes = 1080, kZeven = 1075,
    kAcht = 1078, kNegen = 1079, kDubpunt = 1077, kMin = 1082, kBs = 1081, kCorr = 1076,
    kFrame = 32776, kAddress = 1050, kHeaderLeft = 1038, kHeaderRight = 1039,
    kDescription = 1051, kValue3 = 1052, kValue4 = 1053, kInputFunction = 1056,
    kCursor3 = 1054, kCursor4 = 1055, kField1 = 1058, kField2 = 1059, kField3 = 1060,
    kField4 = 1061, kPlate = 1115, kRing = 1313, kFirstBar = 1319,
};

using KeyHandler = void (DispQM8APanel::*)();

// Dialog units of the form's Courier New 9 pt in pixels.
QRect units(int x, int y, int w, int h)
{
    // Each value is rounded by itself: units(24, 48, 17, 17) gives 42, 90, 30, 32, as 17 * 1.75 =
    // 29.75 becomes 30.
    const auto px = [](int v, double f) { return int(std::lround(v * f)); };
    return {px(x, 1.75), px(y, 1.875), px(w, 1.75), px(h, 1.875)};
}

QRect key34(int x, int y) { return {x, y, 34, 34}; }
QRect key75(int x, int y) { return {x, y, 75, 34}; }

// A key with its places on forms 226, 227 and 272.
struct KeyRow
{
    int id;
    const char* stem;
    KeyHandler handler;
    QRect on226;
    QRect on227;
    QRect on272;
};

// The keypad: four columns and four rows on each form, in the order 1 2 3 CORR / 4 5 6 BS /
// 7 8 9 MIN / 0 : ENTER.
QRect pad(int form, int column, int row)
{
    // Column and row index these arrays directly and must be 0 to 3. For example, pad(226, 3, 1)
    // puts BS at x 226, y 217.
    static const int cols226[] = {115, 152, 189, 226}, rows226[] = {180, 217, 253, 289};
    static const int cols227[] = {528, 565, 602, 639}, rows227[] = {51, 87, 123, 159};
    static const int cols272[] = {524, 562, 600, 638}, rows272[] = {85, 121, 157, 193};
    if (form == 226)
        return key34(cols226[column], rows226[row]);
    if (form == 227)
        return key34(cols227[column], rows227[row]);
    return key34(cols272[column], rows272[row]);
}

struct PadKey
{
    int id;
    const char* stem;
    KeyHandler handler;
    int column;
    int row;
};

// Built on the first call and shared by all windows, so it holds the places for all three forms
// and nothing about a single window.
const std::vector<KeyRow>& keyRows()
{
    static const std::vector<KeyRow> rows = [] {
        std::vector<KeyRow> r = {
            {kDisp, "Disp", &DispQM8APanel::OnDisp, key75(310, 289), key75(225, 159), key75(257, 157)},
            {kShift, "SHIFT", &DispQM8APanel::OnShift, key75(15, 289), key75(450, 159), key34(97, 157)},
            {kShiftLit, "SHIFT", &DispQM8APanel::OnShiftLit, key75(15, 289), key75(450, 159), key34(97, 157)},
            {kUp, "UP", &DispQM8APanel::OnUp, key34(465, 180), key34(715, 85), key34(414, 118)},
            {kLeft, "LEFT", &DispQM8APanel::OnLeft, key34(427, 218), key34(677, 123), key34(375, 157)},
            {kRight, "RIGHT", &DispQM8APanel::OnRight, key34(503, 218), key34(753, 123), key34(453, 157)},
            {kDown, "DOWN", &DispQM8APanel::OnDown, key34(465, 256), key34(715, 161), key34(414, 196)},
            {kMenu, "MENU", &DispQM8APanel::OnMenu, key75(310, 180), key75(450, 15), key34(410, 32)},
            {kIng, "ING", &DispQM8APanel::OnIng, key75(310, 217), key75(450, 51), key34(448, 32)},
            {kHelpp, "HELPP", &DispQM8APanel::OnHelpp, key75(15, 253), key75(450, 123), key34(524, 32)},
            {kAlarm, "ALARM", &DispQM8APanel::OnAlarm, key75(480, 57), key75(0, 15), key34(562, 32)},
            {kVeld1, "VELD1", &DispQM8APanel::OnVeld1, {131, 121, 35, 35}, {108, 113, 35, 35}, units(24, 48, 17, 17)},
            {kVeld2, "VELD2", &DispQM8APanel::OnVeld2, {221, 121, 35, 35}, {198, 113, 35, 35}, units(65, 47, 17, 17)},
            {kVeld3, "VELD3", &DispQM8APanel::OnVeld3, {311, 121, 35, 35}, {288, 113, 35, 35}, units(105, 48, 17, 17)},
            {kVeld4, "VELD4", &DispQM8APanel::OnVeld4, {401, 121, 35, 35}, {378, 113, 35, 35}, units(145, 48, 17, 17)},
        };
        const PadKey keypad[] = {
            {kEen, "EEN", &DispQM8APanel::OnEen, 0, 0},
            {kTwee, "TWEE", &DispQM8APanel::OnTwee, 1, 0},
            {kDrie, "DRIE", &DispQM8APanel::OnDrie, 2, 0},
            {kCorr, "CORR", &DispQM8APanel::OnCorr, 3, 0},
            {kVier, "VIER", &DispQM8APanel::OnVier, 0, 1},
            {kVijf, "VIJF", &DispQM8APanel::OnVijf, 1, 1},
            {kZes, "ZES", &DispQM8APanel::OnZes, 2, 1},
            {kBs, "BS", &DispQM8APanel::OnBs, 3, 1},
            {kZeven, "ZEVEN", &DispQM8APanel::OnZeven, 0, 2},
            {kAcht, "ACHT", &DispQM8APanel::OnAcht, 1, 2},
            {kNegen, "NEGEN", &DispQM8APanel::OnNegen, 2, 2},
            {kMin, "MIN", &DispQM8APanel::OnMin, 3, 2},
            {kNul, "NUL", &DispQM8APanel::OnNul, 0, 3},
            {kDubpunt, "DUBPUNT", &DispQM8APanel::OnDubpunt, 1, 3},
        };
        for (const PadKey& k : keypad)
            r.push_back({k.id, k.stem, k.handler, pad(226, k.column, k.row), pad(227, k.column, k.row),
                         pad(272, k.column, k.row)});
        // ENTER fills the two cells the keypad leaves free, columns 2 and 3 of the last row. On
        // form 226 it runs from 189 to 261, where column 3 ends at 260.
        r.push_back({kEnter, "ENTER", &DispQM8APanel::OnEnter, {189, 289, 72, 34}, {602, 159, 72, 34}, key75(599, 193)});
        return r;
    }();
    return rows;
}

// The display of a form: the frame, the top of each row, its height, and the x and width of
// the 20-character field and of the two 10-character fields, and the row-4 fields.
struct DisplayPlaces
{
    // All in window pixels. In the first three rows the wide field ends where the first narrow one
    // begins; row 4 has four columns of its own.
    QRect frame;
    int rows[4];
    int height;
    int wideX, wideW;
    int narrowX[2], narrowW;
    int fieldX[4], fieldW[4];
};

DisplayPlaces displayOf(int form)
{
    if (form == 226)
        return {{100, 36, 367, 76}, {40, 57, 74, 91}, 17, 105, 180, {285, 374}, 89,
                {105, 195, 285, 374}, {90, 90, 89, 89}};
    if (form == 227)
        return {{77, 28, 367, 76}, {32, 49, 66, 83}, 17, 82, 180, {262, 351}, 89,
                {82, 172, 262, 351}, {90, 90, 89, 89}};
    // Form 272 is laid out in dialog units. The row tops become 19, 34, 49 and 64 and the height
    // 15, so the rows touch without overlapping.
    const QRect f = units(9, 7, 168, 38);
    const int h = units(0, 0, 0, 8).height();
    const auto y = [](int du) { return units(0, du, 0, 0).y(); };
    const auto x = [](int du) { return units(du, 0, 0, 0).x(); };
    const int w20 = units(0, 0, 80, 0).width();
    const int w10 = units(0, 0, 40, 0).width();
    return {f, {y(10), y(18), y(26), y(34)}, h, x(13), w20, {x(93), x(133)}, w10,
            {x(13), x(53), x(93), x(133)}, {w10, w10, w10, w10}};
}

// The form's places widened where the font needs more room than the form gives 20 or 10
// characters: each field keeps its place unless the one before it has grown into it, and the
// frame keeps its margin around them.
DisplayPlaces fitted(DisplayPlaces d, const QFont& font)
{
    const int need20 = PanelDisplayFont::fieldWidth(font, 20);
    const int need10 = PanelDisplayFont::fieldWidth(font, 10);
    // Taken before anything moves: on form 226 the frame ends at 467 and the last fields at 463,
    // which leaves 4.
    const int margin = d.frame.x() + d.frame.width() - std::max(d.narrowX[1] + d.narrowW, d.fieldX[3] + d.fieldW[3]);
    // Works from left to right, because each place depends on the width and place before it. If a
    // font needs 200 and 100 pixels on form 226, the wide field ends at 305 and the narrow ones
    // move from 285 and 374 to 305 and 405.
    d.wideW = std::max(d.wideW, need20);
    d.narrowW = std::max(d.narrowW, need10);
    d.narrowX[0] = std::max(d.narrowX[0], d.wideX + d.wideW);
    d.narrowX[1] = std::max(d.narrowX[1], d.narrowX[0] + d.narrowW);
    for (int i = 0; i < 4; ++i) {
        d.fieldW[i] = std::max(d.fieldW[i], need10);
        if (i > 0)
            d.fieldX[i] = std::max(d.fieldX[i], d.fieldX[i - 1] + d.fieldW[i - 1]);
    }
    // With those widths the last fields end at 505, so the frame must reach 509 and widens from
    // 367 to 409. It never gets narrower.
    const int right = std::max(d.narrowX[1] + d.narrowW, d.fieldX[3] + d.fieldW[3]) + margin;
    d.frame.setWidth(std::max(d.frame.width(), right - d.frame.x()));
    // A taller font grows each line about its middle.
    const int grow = std::max(0, PanelDisplayFont::lineHeight(font) - d.height);
    // A 21-pixel line in a 17-pixel row grows by 4, so its top moves up by 2. Neighbouring labels
    // then overlap, which their transparent background allows.
    for (int& top : d.rows)
        top -= grow / 2;
    d.height += grow;
    return d;
}

} // namespace

DispQM8A::DispQM8A() : DispQM8A(thePanelFormId) {}

// An id other than 226 and 227 falls back to 272, so later tests of m_formId meet just three
// values.
DispQM8A::DispQM8A(int formId)
    : m_formId(formId == kForm9A || formId == kForm9B ? formId : kForm8A)
{
    // m_panel stays null when the application or its main window is absent, which is why its users
    // test it. The panel gets this window as its host and is owned by it.
    if (COrvelixApp* app = GetApp(); app && app->GetMainFrame())
        m_panel = std::make_unique<DispQM8APanel>(*app->GetMainFrame(), *this);
    BuildDisplay();
    BuildKeys();
    BuildPictures();
    // The pixel places reach beyond the form's own extent: the window holds them all.
    QRect all;
    // Hidden widgets count too, so the lit SHIFT has its room. right() is the last pixel inside:
    // RIGHT on form 227, at x 753 and 34 wide, ends at 786 and asks for a width of 796.
    for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        all |= w->geometry();
    setFixedSize(all.right() + 10, all.bottom() + 10);
}

// Stops the timers while m_panel is still alive, so that no tick reaches it during destruction,
// even if OnDestroy was not called.
DispQM8A::~DispQM8A()
{
    KillTimers();
}

QWidget* DispQM8A::control(int controlId) const
{
    if (DispQM7BKey* k = m_keys.value(controlId))
        return k;
    return m_controls.value(controlId);
}

void DispQM8A::BuildDisplay()
{
    const QFont font = PanelDisplayFont::font();
    const DisplayPlaces d = fitted(displayOf(m_formId), font);
    auto* frame = new QLabel(this);
    frame->setObjectName(QString::number(kFrame));
    frame->setStyleSheet(QStringLiteral("background: #b8c8a0; border: 2px inset black;"));
    frame->setGeometry(d.frame);
    m_controls.insert(kFrame, frame);
    auto add = [&](int id, int x, int y, int width, bool centred) {
        auto* label = new QLabel(this);
        label->setFont(font);
        label->setObjectName(QString::number(id));
        label->setStyleSheet(QStringLiteral("background: transparent; color: black;"));
        label->setGeometry(x, y, width, d.height);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(false);
        label->setAlignment((centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
        m_controls.insert(id, label);
    };
    const int wide[3] = {kAddress, kDescription, kInputFunction};
    const int left[3] = {kHeaderLeft, kValue3, kCursor3};
    const int right[3] = {kHeaderRight, kValue4, kCursor4};
    // The cursor labels use the same columns as the values one row higher, so a cursor mark stands
    // right under the value it belongs to.
    for (int row = 0; row < 3; ++row) {
        add(wide[row], d.wideX, d.rows[row], d.wideW, false);
        add(left[row], d.narrowX[0], d.rows[row], d.narrowW, false);
        add(right[row], d.narrowX[1], d.rows[row], d.narrowW, false);
    }
    const int fields[4] = {kField1, kField2, kField3, kField4};
    for (int i = 0; i < 4; ++i)
        add(fields[i], d.fieldX[i], d.rows[3], d.fieldW[i], true);
}

void DispQM8A::BuildKeys()
{
    const bool plain = m_formId == kForm8A;
    for (const KeyRow& row : keyRows()) {
        // Both QM9 forms share one set of captions: ENTER on form 272 is ENTERQM9A on 226 and on
        // 227.
        QString caption = QString::fromLatin1(row.stem) + (plain ? QString() : QStringLiteral("QM9A"));
        if (row.id == kShiftLit)
            caption = plain ? QStringLiteral("SHIFTQM8B") : QStringLiteral("SHIFTQM9C");
        auto* k = new DispQM7BKey(row.id, caption, this);
        k->setGeometry(m_formId == kForm9A ? row.on226 : m_formId == kForm9B ? row.on227 : row.on272);
        const KeyHandler handler = row.handler;
        // m_panel is tested at each click, so without a panel a key does nothing. A row with a
        // null handler would still count as a user action.
        connect(k, &QAbstractButton::clicked, this, [this, handler] {
            if (!m_panel)
                return;
            if (handler)
                (m_panel.get()->*handler)();
            else
                m_panel->UserAction();
        });
        m_keys.insert(row.id, k);
    }
    // Both SHIFT keys have the same place on each form, so one at a time may be visible. The plain
    // one starts and ShowShift swaps them.
    m_keys.value(kShiftLit)->hide();
}

void DispQM8A::BuildPictures()
{
    auto picture = [&](int id, const QRect& place, const QPixmap& pixmap) {
        auto* label = new QLabel(this);
        label->setObjectName(QString::number(id));
        label->setGeometry(place);
        label->setPixmap(pixmap);
        label->lower(); // behind the keys it frames
        m_controls.insert(id, label);
        return label;
    };
    const QRect plate = m_formId == kForm9A   ? QRect(420, 1, 145, 30)
                        : m_formId == kForm9B ? QRect(640, 1, 145, 30)
                                              : QRect(550, 1, 145, 30);
    // The model is not read yet. OnInitialUpdate sets the plate again once it is, which makes a
    // difference on form 272 alone.
    picture(kPlate, plate, DispQM8AArt::Plate(DispQM8AArt::PlateFor(m_formId, QString())));
    if (m_formId == kForm8A) {
        picture(kRing, {388, 131, 85, 88}, DispQM7BArt::Decoration(161, {85, 88}));
        // Five bars, 41 units apart, enclose the four VELD keys. The first lies at 9 * 1.75 =
        // 15.75, so x 16, and each measures 5 by 34 pixels.
        const int bars[] = {9, 50, 91, 132, 173};
        for (int i = 0; i < 5; ++i) {
            const QRect place = units(bars[i], 45, 3, 18);
            picture(kFirstBar + i, place, DispQM7BArt::Decoration(212, place.size()));
        }
    }
    // The lamps: RUN, alarm and network, shown on the forms that have them.
    const bool lamps = m_formId != kForm8A;
    // Form 272 also gets its lamps, at the places of form 226 but hidden, so ShowLamp and
    // lampPicture work alike on all three forms.
    const QPoint at226[] = {{5, 9}, {5, 28}, {5, 47}};
    const QPoint at227[] = {{0, 36}, {0, 55}, {0, 74}};
    const int ids[] = {kRunLamp, kAlarmLamp, kNetworkLamp};
    const int first[] = {256, 255, 259};
    for (int i = 0; i < 3; ++i) {
        const QPoint du = m_formId == kForm9B ? at227[i] : at226[i];
        const QRect place = units(du.x(), du.y(), 0, 0);
        QLabel* lamp = picture(ids[i], {place.x(), place.y(), 75, 34}, DispQM8AArt::Lamp(first[i]));
        lamp->setVisible(lamps);
        m_lampPictures.insert(ids[i], first[i]);
    }
}

// A panel exists only if application and main window were there at construction, so they are used
// here without another test. GetInstallation must return an object, as its result is dereferenced.
// Start comes last, after plate and titles are set.
void DispQM8A::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    if (!m_panel)
        return;
    m_panel->UserAction();
    CMainFrame* main = GetApp()->GetMainFrame();
    const datastore::Orvelix_db& installation = *main->GetInstallation();
    const QString model = installation.m_Brix_type;
    if (auto* plate = qobject_cast<QLabel*>(m_controls.value(kPlate)))
        plate->setPixmap(DispQM8AArt::Plate(DispQM8AArt::PlateFor(m_formId, model)));
    const QString brixor = platform::LoadString(kBrixor);
    if (model == QLatin1String("QM8C"))
        main->setWindowTitle(brixor + QStringLiteral(" QM8C"));
    const QString title = brixor + QLatin1Char(' ') + model + QStringLiteral(" - ")
                          + platform::LoadString(kConnectedTo) + QLatin1Char(' ') + installation.m_Naam;
    if (platform::CDocument* document = GetDocument())
        document->SetTitle(title);
    if (platform::CMDIChildWnd* frame = GetParentFrame())
        frame->setWindowTitle(title);
    m_panel->Start();
}

// The timers stop first, so no tick follows Destroyed. The panel object itself lives on until the
// destructor, and a late click still finds it.
void DispQM8A::OnDestroy()
{
    KillTimers();
    if (m_panel)
        m_panel->Destroyed();
}

// The test also covers a call made from within the panel's constructor, since m_panel is set only
// after that constructor returns.
void DispQM8A::ShowDisplay()
{
    if (!m_panel)
        return;
    const DispQM8APanel::Display& d = m_panel->shown();
    // The pointers refer to the panel's own texts and serve this call only. Every field is
    // rewritten, so an empty text clears its label.
    const std::pair<int, const QString*> fields[] = {
        {kAddress, &d.addressLine},         {kHeaderLeft, &d.headerLeft},
        {kHeaderRight, &d.headerRight},     {kDescription, &d.descriptionLine},
        {kValue3, &d.value3Line},           {kValue4, &d.value4Line},
        {kInputFunction, &d.inputFunctionLine}, {kCursor3, &d.cursor3Line},
        {kCursor4, &d.cursor4Line},         {kField1, &d.veld[0]},
        {kField2, &d.veld[1]},              {kField3, &d.veld[2]},
        {kField4, &d.veld[3]},
    };
    for (const auto& [id, text] : fields) {
        if (auto* label = qobject_cast<QLabel*>(m_controls.value(id)))
            label->setText(*text);
    }
}

// Needs BuildKeys to have run. Both keys are in the table for every form, so neither lookup gives
// null after that.
void DispQM8A::ShowShift(bool lit)
{
    m_keys.value(kShiftLit)->setVisible(lit);
    m_keys.value(kShift)->setVisible(!lit);
}

void DispQM8A::ShowLamp(int lamp, bool lit)
{
    // Of each pair the even picture is lit and the odd one dark. A lamp id other than alarm and
    // RUN gets the network pair, 258 and 259.
    int picture = 0;
    switch (lamp) {
    case kAlarmLamp:
        picture = lit ? 254 : 255;
        break;
    case kRunLamp:
        picture = lit ? 256 : 257;
        break;
    default:
        picture = lit ? 258 : 259;
        break;
    }
    m_lampPictures.insert(lamp, picture);
    if (auto* label = qobject_cast<QLabel*>(m_controls.value(lamp)))
        label->setPixmap(DispQM8AArt::Lamp(picture));
}

// The tick is passed on unchanged; what it does is decided in the panel.
void DispQM8A::OnPanelTimer()
{
    if (m_panel)
        m_panel->OnTimer();
}

void DispQM8A::OnPanelAction()
{
    if (m_panel)
        m_panel->UserAction();
}
