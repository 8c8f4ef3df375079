/*
 * Clamps three stored settings to their ranges at every read: a scan interval of 0 counts as 5 s,
 * one of 4000 as 1800 s.
 */
#include "alarms/ReceptionStep.h"

#include "shell/SetupRecord.h"

int ReceptionTiming::ScanSeconds(const SetupRecord& settings)
{
    return std::clamp(int(settings.m_AlarmScanInterval), 5, 1800);
}

int ReceptionTiming::ConfirmSeconds(const SetupRecord& settings)
{
    return std::clamp(int(settings.m_AlarmConfirmTime), 5, 180);
}

int ReceptionTiming::AlarmsPerPage(const SetupRecord& settings)
{
    return std::clamp(int(settings.m_AlarmsPerPage), 1, 18);
}
