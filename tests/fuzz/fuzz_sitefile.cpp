// Arbitrary bytes as a site file of the simulator: read as brixor-sim reads one, and a site it
// takes is played as brixor-sim plays it (each controller's store filled, its moving values
// taken at a few moments). A refused file says where and why.

#include "FuzzSupport.h"

#include "simulator/ControllerSim.h"
#include "simulator/FunctionStore.h"
#include "simulator/SeraloDevice.h"
#include "simulator/SiteController.h"
#include "simulator/SiteFile.h"

#include <QDateTime>

#include <cstdint>
#include <memory>

namespace {

void play(const sim::SiteDescription& site, const QDateTime& start)
{
    for (const auto& c : site.controllers) {
        sim::FunctionStore store;
        sim::ControllerSim controller(store);
        controller.setModel(c.model);
        controller.setFirmware(c.firmware);
        auto played = std::make_shared<sim::SiteController>(c, start);
        played->install(controller);
        controller.addHandler(played);
        if (c.seralo.present)
            controller.addHandler(sim::SeraloDevice::fromSite(c.seralo));
        played->requestCodes();
        sim::SiteController::groupCounts(c);
        for (const auto& s : c.subsystems) {
            sim::SiteController::configurationOf(s, s.model.isEmpty() ? c.model : s.model);
            for (const auto& g : s.subgroups) {
                for (const auto& m : g.motions) {
                    for (qint64 ms : {qint64(0), qint64(999), qint64(86400000), qint64(1) << 40})
                        m.value.at(start.addMSecs(ms), start);
                }
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QDateTime start(QDate(2026, 1, 5), QTime(8, 0), Qt::UTC);
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    sim::SiteDescription site;
    QString error;
    if (!sim::SiteFile::parse(text, QStringLiteral("fuzz.site"), &site, &error, start)) {
        fuzzRequire(error.startsWith(QLatin1String("fuzz.site:")), "a refusal names the file and line");
        return 0;
    }
    fuzzRequire(!site.controllers.isEmpty(), "a site that is read has a controller");
    play(site, start);
    return 0;
}
