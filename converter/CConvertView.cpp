/*
 * Lets the user pick the older version, starts the conversion and shows its counts. A press of the
 * button goes through OnConversieStart to SelectSourceDatabase, which turns the chosen radio
 * button into connection data, and then to a ConversionRun. That run reports back through setCount
 * and paintCounters. The counter strings hold the current values, and the labels follow them when
 * DoDataExchange(false) copies them over.
 */
#include "converter/CConvertView.h"

#include "converter/CConvertDoc.h"
#include "converter/ConversionRun.h"
#include "converter/SourceVersion.h"
#include "datastore/DataSource.h"
#include "platform/MessageBox.h"
#include "platform/SiteSettings.h"
#include "platform/StringTable.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace converter {
namespace {

constexpr unsigned kIdTitle = 57344;

// The rows of "Conversieresultaat": label, its ":" and the counter, with their control ids.
struct CounterRow
{
    const char* label;
    int labelId;
    int colonId;
    int counterId;
    Counter counter;
};

// The order here is the order on the form and differs from that of the enum. Each row therefore
// names its Counter, which selects both the string and the label.
constexpr CounterRow kCounterRows[] = {
    {"Installaties", 1005, 1013, 1001, Counter::Installaties},
    {"Subsystemen", 1006, 1019, 1002, Counter::Subsystems},
    {"Subgroepen", 1007, 1020, 1003, Counter::Subgroepen},
    {"Functies", 1008, 1021, 1004, Counter::Functies},
    {"Historische alarmen", 1010, 1022, 1009, Counter::HistorischeAlarmen},
    {"Plots", 1012, 1023, 1011, Counter::Plots},
    {"Overzichtnamen", 1015, 1024, 1014, Counter::OverzichtNamen},
    {"Overzichten", 1017, 1025, 1016, Counter::Overzichten},
    {"Alarmen", 1031, 1032, 1033, Counter::Alarmen},
    {"Vorozi", 1034, 1035, 1036, Counter::Vorozi},
};

// The radio buttons of the versions, in tab order: the index of the chosen one is the source.
constexpr int kSourceButtonIds[] = {1018, 1026, 1027, 1028, 1029, 1030, 1037};

QLabel* label(const QString& text, int id, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::number(id));
    return l;
}

} // namespace

CConvertView::CConvertView(QWidget* parent) : CView(parent)
{
    setObjectName(QStringLiteral("101"));

    auto* versions = new QGroupBox(QStringLiteral("Brondatabase versie"), this);
    auto* versionGrid = new QGridLayout(versions);
    m_sources = new QButtonGroup(this);
    m_sources->setExclusive(true);
    for (const SourceVersion& v : SourceVersion::all()) {
        auto* button = new QRadioButton(v.button, versions);
        // The version's index picks the control id, becomes the button's group id and sets its
        // place, three to a row: index 4 lands in row 1, column 1. A new version needs an entry in
        // kSourceButtonIds as well.
        button->setObjectName(QString::number(kSourceButtonIds[v.index]));
        m_sources->addButton(button, v.index);
        versionGrid->addWidget(button, v.index / 3, v.index % 3);
    }

    m_result = new QGroupBox(QStringLiteral("Conversieresultaat"), this);
    auto* resultGrid = new QGridLayout(m_result);
    int row = 0;
    for (const CounterRow& r : kCounterRows) {
        resultGrid->addWidget(label(QString::fromLatin1(r.label), r.labelId, m_result), row, 0);
        resultGrid->addWidget(label(QStringLiteral(":"), r.colonId, m_result), row, 1);
        QLabel* counter = label(QString(), r.counterId, m_result);
        // Room for ten digits is kept from the start, so the column does not widen as the counts
        // grow.
        counter->setMinimumWidth(
            counter->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")));
        resultGrid->addWidget(counter, row, 2);
        // The slot is the enum value and not the row on the form, as DoDataExchange looks labels
        // up by counter.
        m_counters[size_t(r.counter)] = counter;
        ++row;
    }
    resultGrid->setColumnStretch(2, 1);

    m_start = new QPushButton(QStringLiteral("Start conversie"), this);
    m_start->setObjectName(QStringLiteral("1000"));
    connect(m_start, &QPushButton::clicked, this, [this] { OnConversieStart(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(versions);
    layout->addWidget(m_result);
    layout->addWidget(m_start, 0, Qt::AlignHCenter);
}

CConvertView::~CConvertView() = default;

CConvertDoc* CConvertView::GetDocument() const
{
    return qobject_cast<CConvertDoc*>(CView::GetDocument());
}

void CConvertView::OnInitialUpdate()
{
    CConvertDoc* doc = GetDocument();
    if (!doc)
        return;
    // Opening the current database here shows at once when it cannot be used.
    QString error;
    // After a failure the form is still set up; the user sees the reason and then the window.
    if (!doc->OpenTarget(&error))
        platform::MessageBox(error, platform::MB_OK | platform::MB_ICONSTOP,
                             platform::LoadString(kIdTitle), this);
    doc->SetTitle(QString::fromLatin1(CConvertDoc::kTitle));
    // A view without a parent window is its own window, and then there is no frame to name or
    // resize.
    if (QWidget* frame = window(); frame != this) {
        frame->setWindowTitle(doc->GetTitle());
        // Shrink to the form, never enlarge.
        frame->resize(frame->size().boundedTo(frame->sizeHint()));
    }
    DoDataExchange(false);
}

// Returns the string itself, so callers can write to it as well as read it. Vorozi leaves the
// switch and is answered by the last line, which gives every path a result.
QString& CConvertView::counterText(Counter counter)
{
    switch (counter) {
    case Counter::Installaties:
        return m_strInstallaties;
    case Counter::Functies:
        return m_strFuncties;
    case Counter::Subgroepen:
        return m_strSubgroepen;
    case Counter::Subsystems:
        return m_strSubsystemen;
    case Counter::HistorischeAlarmen:
        return m_strHistorischeAlarmen;
    case Counter::Plots:
        return m_strPlots;
    case Counter::OverzichtNamen:
        return m_strOverzichtNamen;
    case Counter::Overzichten:
        return m_strOverzichten;
    case Counter::Alarmen:
        return m_strAlarmen;
    case Counter::Vorozi:
        break;
    }
    return m_strVorozi;
}

void CConvertView::DoDataExchange(bool saveAndValidate)
{
    if (saveAndValidate) {
        // Only the radio group is read back; the counters are output and are not parsed.
        m_nSourceIndex = m_sources->checkedId();
        return;
    }
    for (const CounterRow& r : kCounterRows)
        m_counters[size_t(r.counter)]->setText(counterText(r.counter));
}

void CConvertView::setCount(Counter counter, long count)
{
    counterText(counter) = QString::number(count);
    // The string is always updated, the painting is limited. With calls at 0, 40 and 100 ms after
    // a first paint at 0, the second only stores its text and the third paints again. The timer is
    // invalid until the first paint, which therefore happens at once.
    if (!m_lastPaint.isValid() || m_lastPaint.elapsed() >= kPaintIntervalMs)
        paintCounters();
}

void CConvertView::paintCounters()
{
    DoDataExchange(false);
    // No events are handled while a conversion runs: paint the counters straight away.
    m_result->repaint();
    // Restarting here makes a forced painting count for the interval too.
    m_lastPaint.start();
}

bool CConvertView::SelectSourceDatabase()
{
    DoDataExchange(true);
    // An index without a version ends the start before any text is changed.
    const SourceVersion* version = SourceVersion::byIndex(m_nSourceIndex);
    if (!version)
        return false;
    const platform::SiteSettings site(GetDocument()->dataSource()->folder());
    m_strSourceConnect = version->connect(site);
    m_strSourceVersion = version->label;
    // Walks the enum by number, so its values must run from 0 without gaps and kCounterCount must
    // match them.
    for (int i = 0; i < kCounterCount; ++i)
        counterText(Counter(i)).clear();
    // The run blocks the event loop, so the cleared counters are painted before it begins.
    paintCounters();
    return true;
}

void CConvertView::OnConversieStart()
{
    if (!GetDocument() || !SelectSourceDatabase())
        return;
    const auto target = GetDocument()->dataSource();
    // The view serves the run twice: as the receiver of the counts and as the parent of its
    // message boxes.
    ConversionRun run(target, *SourceVersion::byIndex(m_nSourceIndex), m_strSourceConnect,
                      target->folder(), *this, this);
    // The result is not needed here, because the run itself reports how it ended.
    run.run();
}

} // namespace converter
