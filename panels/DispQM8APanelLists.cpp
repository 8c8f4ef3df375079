// ING, HELPP and ALARM, and what the line keys do on the alarm and trend lists.
#include "panels/DispQM8APanel.h"

#include "panels/DispQM8APanelParts.h"
#include "platform/MessageBox.h"

using platform::Beep;
using namespace qm8a;

void DispQM8APanel::OnIng() { UserAction(); Beep(); }
void DispQM8APanel::OnHelpp() { UserAction(); Beep(); }
void DispQM8APanel::OnAlarm() { UserAction(); Beep(); }
void DispQM8APanel::StartAlarmHistory(int) { Beep(); }
void DispQM8APanel::OfferHistorySubsystems() { Beep(); }
void DispQM8APanel::NextAlarm() { Beep(); }
void DispQM8APanel::BlockListedAlarm(bool) { Beep(); }
void DispQM8APanel::ChooseTrendLogger(int) { Beep(); }
void DispQM8APanel::TurnTrendPage(bool) { Beep(); }
void DispQM8APanel::OtherTrendHalf() { Beep(); }
