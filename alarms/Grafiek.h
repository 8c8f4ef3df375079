#pragma once

#include "datastore/TrendFunctionList.h"
#include "platform/CView.h"

#include <QDateTime>
#include <QString>
#include <memory>

class Logfile;
class QResizeEvent;
class TrendGraph;
class setup;
struct GraphRequest;
namespace datastore {
class PlotsQuery;
}

// The trend graph (form 101): the stored values of up to 30 functions of one installation as
// lines over time, read once at the start from the request the trend export view handed over.
// Its commands write the graph as a picture, copy it, print it and mail it.
class Grafiek : public platform::CView
{
    Q_OBJECT

public:
    static constexpr unsigned kControlId = 1528;
    static constexpr int kCheckEvery = 1000;
    static constexpr int kMaxLoadSeconds = 40;
    // Picture sizes of the exports and of the mail's attachment.
    static constexpr int kPictureWidth = 900;
    static constexpr int kPictureHeight = 500;
    static constexpr int kMailPictureHeight = 530;
    static constexpr const char* kMailAttachment = "EmailGrafiek.png";

    Grafiek();
    ~Grafiek() override;

    void OnInitialUpdate() override;
    void OnDestroy() override;
    // One stored row into the graph; false when there is no further row.
    bool LoadData();
    void OnGraphPointEvent(int series, const QString& text);

    void OnExportPng();
    void OnExportSvg();
    void OnCopyToClipboard();
    void OnPrint();
    void OnSendEmail();

    TrendGraph* graph() const { return m_graph; }
    int rowIndex() const { return m_rowIndex; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int FunctionCount() const;
    // Opens plots over the request's period and functions; false when no row qualifies.
    bool OpenPlots(const QDateTime& to);
    void ClosePlots();
    void NarrowPeriod();
    void LoadAll();
    void PlaceFrame();
    void RestartIdleCountdown();
    // The save dialog and the picture; the program's folder stays what it was.
    void ExportPicture(const QString& filter, const QString& suffix, bool svg);

    TrendGraph* m_graph = nullptr;
    setup* m_pSetup = nullptr;
    GraphRequest* m_pGraphRequest = nullptr;
    int* m_pGraphCount = nullptr;
    Logfile* m_pLogfile = nullptr;
    int* m_pIdleCountdown = nullptr;
    std::unique_ptr<datastore::PlotsQuery> m_plots;
    datastore::TrendFunctionList m_entries; // the request's functions, for the series of a row
    int m_rowIndex = 0;
    QDateTime m_lastTime;
    // The time of the last stored value of the request, once the period was narrowed to it.
    QDateTime m_lastStored;
    QDateTime m_loadStart;
    QDateTime m_loadNow;
    bool m_counted = false;
};
