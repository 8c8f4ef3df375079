// A Seralo page of 99 rows polled against a simulated Seralo over TCP that answers at once:
// the time of a tick, the time of the exchange alone (the same reads made straight on the
// link), the program's own time per tick (their difference) and what each tick repainted.
//
//   bench_seralo_page [ticks]   (offscreen unless QT_QPA_PLATFORM says otherwise)
//
// Exits with 1 when a tick repainted more than the row it rewrote.

#include "panels/SeraloFixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <cstdio>

namespace {

class PaintRecorder : public QObject
{
public:
    explicit PaintRecorder(QWidget* widget) { widget->installEventFilter(this); }
    QRegion region;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            region += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int ticks = argc > 1 ? std::max(1, atoi(argv[1])) : 2000;

    seralo_fixture::Fixture f;
    if (!f.start()) {
        std::fprintf(stderr, "bench_seralo_page: %s\n", qPrintable(f.error()));
        return 2;
    }
    platform::Clock::setScale(1.0);
    f.addSeraloRows();
    for (int n = 0; n < 99; ++n)
        f.seraloFunction(QString::asprintf("MK:00:%02d", n), QStringLiteral("FUNCTIE %1").arg(n),
                         QString::number(n * 1.5, 'f', 1));
    if (!f.open() || !seralo_fixture::Fixture::firstPass(f.page(0), 60000)) {
        std::fprintf(stderr, "bench_seralo_page: the first pass did not end\n");
        return 2;
    }
    Seralo_grp* page = f.page(0);
    CGridCtrl* grid = page->Grid();
    QCoreApplication::processEvents();
    PaintRecorder paints(grid->viewport());

    QElapsedTimer clock;
    qint64 tickNs = 0;
    int overpainted = 0;
    const int rowHeight = grid->GetRowHeight(0);
    for (int i = 0; i < ticks; ++i) {
        paints.region = QRegion();
        clock.start();
        page->PollStep();
        tickNs += clock.nsecsElapsed();
        QCoreApplication::processEvents();
        // The rewritten row and the address of the row before it.
        if (paints.region.boundingRect().height() > 2 * rowHeight + 2 && paints.region.rectCount() > 3)
            ++overpainted;
    }

    FunctionRecord record;
    qint64 exchangeNs = 0;
    for (int i = 0; i < ticks; ++i) {
        record.FUNCTIE = QString::asprintf("MK:00:%02d", i % 99);
        unsigned id = 0;
        clock.start();
        theLink.TransactSeralo(58, 7, &record, 3, &id);
        exchangeNs += clock.nsecsElapsed();
    }

    const double tickUs = tickNs / 1000.0 / ticks;
    const double exchangeUs = exchangeNs / 1000.0 / ticks;
    std::printf("rows %d, ticks %d\n", grid->GetRowCount(), ticks);
    std::printf("tick             %9.1f us\n", tickUs);
    std::printf("exchange alone   %9.1f us\n", exchangeUs);
    std::printf("program per tick %9.1f us (target under 1000)\n", tickUs - exchangeUs);
    std::printf("ticks that repainted beyond their row: %d\n", overpainted);
    return overpainted ? 1 : 0;
}
