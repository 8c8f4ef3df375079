#pragma once

#include "converter/ConversionProgress.h"
#include "platform/CView.h"

#include <QElapsedTimer>
#include <QString>
#include <array>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;

namespace converter {

class CConvertDoc;

// Form 101: the version of the older database, "Start conversie" and the counters of the
// rows copied per table. The whole conversion runs inside the button's handler.
class CConvertView : public platform::CView, public ConversionProgress
{
    Q_OBJECT

public:
    // Counters are painted at most this often while a conversion runs, the last counts always.
    static constexpr int kPaintIntervalMs = 100;

    explicit CConvertView(QWidget* parent = nullptr);
    ~CConvertView() override;

    CConvertDoc* GetDocument() const;

    void OnInitialUpdate() override;
    // true: the radio group into m_nSourceIndex (-1 when none is chosen); false: the counter
    // texts into their fields.
    void DoDataExchange(bool saveAndValidate);
    void OnConversieStart();

    // Counter texts, in the order of the form's members.
    QString m_strInstallaties;
    QString m_strFuncties;
    QString m_strSubgroepen;
    QString m_strSubsystemen;
    QString m_strHistorischeAlarmen;
    QString m_strPlots;
    QString m_strOverzichtNamen;
    QString m_strOverzichten;
    int m_nSourceIndex = -1;
    QString m_strAlarmen;
    QString m_strVorozi;
    QString m_strSourceConnect;
    QString m_strSourceVersion;

    void setCount(Counter counter, long count) override;
    void paintCounters() override;

private:
    QString& counterText(Counter counter);
    bool SelectSourceDatabase();

    QButtonGroup* m_sources = nullptr;
    QGroupBox* m_result = nullptr;
    QPushButton* m_start = nullptr;
    std::array<QLabel*, kCounterCount> m_counters{};
    QElapsedTimer m_lastPaint;
};

} // namespace converter
