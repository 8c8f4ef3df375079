/*
 * Builds the panel window from a key table and the metrics of the display font, and passes clicks,
 * ticks and start-up on to a DispQM7BPanel. The constructor makes the display first, because the
 * line keys take their places from it, then the keys, then the pictures, which are lowered behind
 * them. The panel answers through ShowDisplay and ShowShift, which copy its texts and shift state
 * into the widgets. Without a main window there is no panel, and the window only shows its
 * controls.
 */
#include "panels/DispQM7B.h"

#include "datastore/Orvelix_db.h"
#include "panels/DispQM7BArt.h"
#include "panels/DispQM7BKey.h"
#include "panels/PanelDisplayFont.h"
#include "platform/CDocument.h"
#include "platform/CMDIChildWnd.h"
#include "platform/StringTable.h"
#include "shell/CMainFrame.h"
#include "shell/COrvelixApp.h"
#include "shell/database.h"

#include <QLabel>

namespace {

constexpr unsigned kConnectedTo = 63343;

// The ids are the hash keys of m_keys and m_controls, and control() searches both, so a number may
// stand for one control only.
enum Control : int {
    kDisp = 1045, kShift = 1085, kShiftLit = 1089, kUp = 1047, kDown = 1062, kLeft = 1048,
    kRight = 1049, kVeld3 = 1066, kVeld4 = 1067, kSpareLineKey = 1064, kButKL = 1116,
    kButCR = 1117, kButBO = 1118, kButKE = 1119, kButI = 1120, kNul = 1069, kEen = 1070,
    kTwee = 1071, kDrie = 1072, kVier = 1073, kVijf = 1074, kZes = 1080, kZeven = 1075,
    kAcht = 1078, kNegen = 1079, kMin = 1082, kDubpunt = 1077, kCorr = 1076, kCopy = 1121,
    kEnter = 1068, kAlarm = 1084, kPijldown = 1088, kBlokkeer = 1086, kDeblokkeer = 1087,
    kBanner = 1122, kHeaderLeft = 1038, kHeaderRight = 1039, kAddress = 1050,
    kDescription = 1051, kValue3 = 1052, kValue4 = 1053, kCursor3 = 1123, kCursor4 = 1124,
    kPlate = 1115, kRing = 1318, kRedBar = 1317, kRedField = 1316, kBracketLeft = 1314,
    kBracketRight = 1315,
};

using KeyHandler = void (DispQM7BPanel::*)();

// A key with its places on the two layouts (x, y, width, height in pixels of the client
// area); the line keys take theirs from the display.
struct KeyRow
{
    int id;
    // Followed by the model, this is the caption that picks the pictures: UP on form 273 becomes
    // UPQM7B.
    const char* word;
    // Null for a key that does nothing when clicked, as the spare line key.
    KeyHandler handler;
    QRect a;
    QRect b;
};

QRect key34(int x, int y) { return {x, y, 34, 34}; }

// The table is built on the first call and kept. SHIFT and its lit twin share one place on both
// layouts; ShowShift decides which of the two is seen.
const std::vector<KeyRow>& keyRows()
{
    static const std::vector<KeyRow> rows = {
        {kButKL, "BUT_KL", &DispQM7BPanel::OnButKL, key34(20, 145), {190, 137, 48, 34}},
        {kButCR, "BUT_CR", &DispQM7BPanel::OnButCR, key34(58, 145), {242, 137, 48, 34}},
        {kButBO, "BUT_BO", &DispQM7BPanel::OnButBO, key34(96, 145), {294, 137, 48, 34}},
        {kButKE, "BUT_KE", &DispQM7BPanel::OnButKE, key34(134, 145), {346, 137, 48, 34}},
        {kButI, "BUT_I", &DispQM7BPanel::OnButI, key34(172, 145), {398, 137, 48, 34}},
        {kUp, "UP", &DispQM7BPanel::OnUp, key34(372, 143), {56, 135, 39, 39}},
        {kLeft, "LEFT", &DispQM7BPanel::OnLeft, key34(334, 181), {25, 167, 39, 39}},
        {kRight, "RIGHT", &DispQM7BPanel::OnRight, key34(410, 181), {87, 167, 39, 39}},
        {kDown, "DOWN", &DispQM7BPanel::OnDown, key34(372, 219), {56, 199, 39, 39}},
        {kShift, "SHIFT", &DispQM7BPanel::OnShift, key34(58, 217), {402, 245, 48, 34}},
        {kShiftLit, "SHIFT", &DispQM7BPanel::OnShiftLit, key34(58, 217), {402, 245, 48, 34}},
        {kDisp, "DISP", &DispQM7BPanel::OnDisp, {213, 217, 75, 34}, {290, 302, 75, 34}},
        {kAlarm, "ALARM", &DispQM7BPanel::OnAlarm, key34(410, 38), {25, 264, 34, 57}},
        {kBlokkeer, "BLOKKEER", &DispQM7BPanel::OnBlokkeer, key34(448, 38), {63, 264, 34, 57}},
        {kDeblokkeer, "DEBLOKKEER", &DispQM7BPanel::OnDeblokkeer, key34(486, 38), {101, 264, 34, 57}},
        {kPijldown, "PIJLDOWN", &DispQM7BPanel::OnPijldown, key34(524, 38), {139, 264, 34, 57}},
        {kEen, "EEN", &DispQM7BPanel::OnEen, key34(486, 109), key34(214, 188)},
        {kTwee, "TWEE", &DispQM7BPanel::OnTwee, key34(524, 109), key34(252, 188)},
        {kDrie, "DRIE", &DispQM7BPanel::OnDrie, key34(562, 109), key34(290, 188)},
        {kVier, "VIER", &DispQM7BPanel::OnVier, key34(486, 145), key34(214, 226)},
        {kVijf, "VIJF", &DispQM7BPanel::OnVijf, key34(524, 145), key34(252, 226)},
        {kZes, "ZES", &DispQM7BPanel::OnZes, key34(562, 145), key34(290, 226)},
        {kZeven, "ZEVEN", &DispQM7BPanel::OnZeven, key34(486, 181), key34(214, 264)},
        {kAcht, "ACHT", &DispQM7BPanel::OnAcht, key34(524, 181), key34(252, 264)},
        {kNegen, "NEGEN", &DispQM7BPanel::OnNegen, key34(562, 181), key34(290, 264)},
        {kNul, "NUL", &DispQM7BPanel::OnNul, key34(486, 217), key34(214, 302)},
        {kCorr, "CORR", &DispQM7BPanel::OnCorr, key34(600, 109), key34(328, 226)},
        {kCopy, "COPY", &DispQM7BPanel::OnCopy, key34(600, 145), {402, 205, 48, 34}},
        {kMin, "MIN", &DispQM7BPanel::OnMin, key34(600, 181), key34(252, 302)},
        {kDubpunt, "DUBPUNT", &DispQM7BPanel::OnDubpunt, key34(524, 217), key34(328, 188)},
        {kEnter, "ENTER", &DispQM7BPanel::OnEnter, {562, 217, 75, 34}, key34(328, 264)},
        {kVeld3, "VELD3", &DispQM7BPanel::OnVeld3, {}, {}},
        {kVeld4, "VELD4", &DispQM7BPanel::OnVeld4, {}, {}},
        {kSpareLineKey, "VELD3", nullptr, {}, {}},
    };
    return rows;
}

// The forms' client areas and the display's top-left corner.
constexpr QSize kSizeA{650, 262};
constexpr QSize kSizeB{470, 348};
constexpr QPoint kDisplayA{20, 40};
constexpr QPoint kDisplayB{25, 40};

} // namespace

DispQM7B::DispQM7B() : DispQM7B(thePanelFormId == kFormQM7B ? kFormQM7B : kFormOther) {}

// Every id but 273 becomes 274, so later code needs a single comparison to know the layout.
DispQM7B::DispQM7B(int formId)
    : m_formId(formId == kFormQM7B ? kFormQM7B : kFormOther)
{
    // Without an application or main window m_panel stays null, and the methods that use it test
    // for that first.
    if (COrvelixApp* app = GetApp(); app && app->GetMainFrame())
        m_panel = std::make_unique<DispQM7BPanel>(*app->GetMainFrame(), *this);
    setFixedSize(m_formId == kFormQM7B ? kSizeA : kSizeB);
    // BuildDisplay fills m_lineKeyRects, which BuildKeys reads; the other order would leave the
    // line keys without their places.
    BuildDisplay();
    BuildKeys();
    BuildPictures();
}

DispQM7B::~DispQM7B()
{
    // The timers stop while m_panel still exists, since members are destroyed only after this
    // body.
    KillTimers();
}

QWidget* DispQM7B::control(int controlId) const
{
    if (DispQM7BKey* k = m_keys.value(controlId))
        return k;
    return m_controls.value(controlId);
}

void DispQM7B::BuildDisplay()
{
    const QFont font = PanelDisplayFont::font();
    // The columns are multiples of this width, measured for ten characters, so another font
    // rescales the display and its line keys together.
    const int field = PanelDisplayFont::fieldWidth(font, 10);
    const int row = PanelDisplayFont::lineHeight(font);
    const QPoint origin = m_formId == kFormQM7B ? kDisplayA : kDisplayB;

    auto* frame = new QLabel(this);
    frame->setStyleSheet(QStringLiteral("background: #b8c8a0; border: 3px solid black;"));
    // The 12 pixels are 6 on each side: 3 of border and 3 of gap, which is why the text starts at
    // the origin plus 6.
    frame->setGeometry(origin.x(), origin.y(), field * 4 + 12, row * 2 + 12);
    const int left = origin.x() + 6;
    const int top = origin.y() + 6;
    auto add = [&](int id, int x, int y, int width) {
        auto* label = new QLabel(this);
        label->setFont(font);
        label->setObjectName(QString::number(id));
        label->setStyleSheet(QStringLiteral("background: transparent; color: black;"));
        label->setGeometry(x, y, width, row);
        // Plain text keeps a value that contains markup characters from being read as rich text.
        label->setTextFormat(Qt::PlainText);
        m_controls.insert(id, label);
    };
    add(kBanner, left, top, field * 2);
    add(kHeaderLeft, left + field * 2, top, field);
    add(kHeaderRight, left + field * 3, top, field);
    add(kAddress, left, top + row, field);
    add(kDescription, left + field, top + row, field);
    add(kValue3, left + field * 2, top + row, field);
    add(kValue4, left + field * 3, top + row, field);
    // The cursors lie over the first character of the two values, 2 pixels lower. They are made
    // after the values and so stack above them, and their transparent background leaves the
    // character visible.
    add(kCursor3, left + field * 2, top + row + 2, field / 10 + 2);
    add(kCursor4, left + field * 3, top + row + 2, field / 10 + 2);
    // The line keys under the address and the two values.
    const int keyTop = origin.y() + row * 2 + 18;
    // Each 34 pixel key is centred under its column: with a column of 100 pixels it starts 33 from
    // the column's left edge. The top is 6 pixels below the frame, which ends at twice the row
    // height plus 12.
    m_lineKeyRects = {QRect(left + (field - 34) / 2, keyTop, 34, 20),
                      QRect(left + field * 2 + (field - 34) / 2, keyTop, 34, 20),
                      QRect(left + field * 3 + (field - 34) / 2, keyTop, 34, 20)};
}

void DispQM7B::BuildKeys()
{
    const bool a = m_formId == kFormQM7B;
    const QString model = a ? QStringLiteral("QM7B") : QStringLiteral("QM7A");
    for (const KeyRow& row : keyRows()) {
        QString caption = QString::fromLatin1(row.word) + model;
        // The lit key has captions of its own, since word and model alone would give it the
        // pictures of the unlit one.
        if (row.id == kShiftLit)
            caption = a ? QStringLiteral("SHIFTQM7H") : QStringLiteral("SHIFTQM7F");
        auto* k = new DispQM7BKey(row.id, caption, this);
        QRect place = a ? row.a : row.b;
        if (row.id == kSpareLineKey)
            place = m_lineKeyRects[0];
        else if (row.id == kVeld3)
            place = m_lineKeyRects[1];
        else if (row.id == kVeld4)
            place = m_lineKeyRects[2];
        k->setGeometry(place);
        // The window is the context object, so the connection ends with it. m_panel is tested at
        // the click, because keys exist without a panel too.
        if (row.handler) {
            const KeyHandler handler = row.handler;
            connect(k, &QAbstractButton::clicked, this, [this, handler] {
                if (m_panel)
                    (m_panel.get()->*handler)();
            });
        }
        m_keys.insert(row.id, k);
    }
}

void DispQM7B::BuildPictures()
{
    const bool a = m_formId == kFormQM7B;
    auto picture = [&](int id, const QRect& place, const QPixmap& pixmap, bool shown) {
        auto* label = new QLabel(this);
        label->setObjectName(QString::number(id));
        label->setGeometry(place);
        label->setPixmap(pixmap);
        // Both forms create all the pictures and hide those of the other form, so control() finds
        // each id on either.
        label->setVisible(shown);
        label->lower(); // behind the keys it frames
        m_controls.insert(id, label);
    };
    picture(kRing, {347, 155, 85, 88}, DispQM7BArt::Decoration(161, {85, 88}), a);
    picture(kRedBar, {180, 128, 275, 52}, DispQM7BArt::Decoration(279, {275, 52}), !a);
    picture(kRedField, {14, 250, 170, 82}, DispQM7BArt::Decoration(278, {170, 82}), !a);
    picture(kBracketLeft, {191, 187, 20, 150}, DispQM7BArt::Decoration(281, {20, 150}), !a);
    picture(kBracketRight, {366, 187, 20, 150}, DispQM7BArt::Decoration(282, {20, 150}), !a);
    // The plate follows the model once the installation is known (start-up).
    picture(kPlate, a ? QRect(490, 1, 145, 30) : QRect(310, 1, 145, 30),
            DispQM7BArt::Plate(DispQM7BArt::PlateFor(m_formId, QString())), true);
}

void DispQM7B::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    // A panel exists only when the main window did, so GetMainFrame needs no test of its own
    // below.
    if (!m_panel)
        return;
    m_panel->UserAction();
    const datastore::Orvelix_db& installation = *GetApp()->GetMainFrame()->GetInstallation();
    const QString model = installation.m_Brix_type;
    // This follows the model of the installation, not the form: the spare key is hidden for a QM7B
    // alone.
    m_keys.value(kSpareLineKey)->setVisible(model != QLatin1String("QM7B"));
    const QString title = QStringLiteral("Brixor ") + model + QStringLiteral(" - ")
                          + platform::LoadString(kConnectedTo) + QLatin1Char(' ') + installation.m_Naam;
    if (platform::CDocument* document = GetDocument())
        document->SetTitle(title);
    if (platform::CMDIChildWnd* frame = GetParentFrame())
        frame->setWindowTitle(title);
    // Form 274 serves several models, so the plate made in the constructor without a model is
    // replaced now.
    if (auto* plate = qobject_cast<QLabel*>(m_controls.value(kPlate)))
        plate->setPixmap(DispQM7BArt::Plate(DispQM7BArt::PlateFor(m_formId, model)));
    // Start comes last: it fills the display and arms the timer, after which ticks may read from
    // the controller.
    m_panel->Start();
}

void DispQM7B::OnDestroy()
{
    // The timers stop before the panel is told, so that no tick follows its Destroyed.
    KillTimers();
    if (m_panel)
        m_panel->Destroyed();
}

void DispQM7B::ShowDisplay()
{
    if (!m_panel)
        return;
    const DispQM7BPanel::Display& d = m_panel->display();
    const std::pair<int, const QString*> fields[] = {
        {kBanner, &d.bannerLine},      {kHeaderLeft, &d.headerLeft}, {kHeaderRight, &d.headerRight},
        {kAddress, &d.addressLine},    {kDescription, &d.descriptionLine},
        {kValue3, &d.value3Line},      {kValue4, &d.value4Line},     {kCursor3, &d.cursor3Line},
        {kCursor4, &d.cursor4Line},
    };
    for (const auto& [id, text] : fields) {
        if (auto* label = qobject_cast<QLabel*>(m_controls.value(id)))
            label->setText(*text);
    }
}

// Shows exactly one of the two shift keys, which lie on the same spot. BuildKeys makes both, so
// the lookups cannot give null.
void DispQM7B::ShowShift(bool lit)
{
    m_keys.value(kShiftLit)->setVisible(lit);
    m_keys.value(kShift)->setVisible(!lit);
}

void DispQM7B::OnPanelTimer()
{
    if (m_panel)
        m_panel->OnTimer();
}

void DispQM7B::OnPanelAction()
{
    if (m_panel)
        m_panel->UserAction();
}
