#pragma once

// The screens of the large-family panel (1 is not used).
enum PanelScreen : int {
    FunctionScreen = 0,
    InputFunctionScreen = 2,
    TrendPageScreen = 3,
    AlarmHistoryScreen = 4,
    CurrentAlarmScreen = 5,
    KeyCodeScreen = 6,
    SystemInfoScreen = 7,
    BlockChoiceScreen = 8,
    DefCommandScreen = 9,
    SubsystemScreen = 10,
    NetworkStatusScreen = 11,
};
