#pragma once
// What the main window's buttons may do, decided without a window.

#include "state/run_state.h"

#include <QFileInfo>

namespace velota {

enum class Main_Button {
    New_Configuration,
    Open_Configuration,
    Close,
    Information,
    Options,
    Set_Communication,
    MQTT_Set_Topic,
    Update_Device,
};

// Steps 2 to 4 act only on an open project; they refuse with message 18.
inline bool Refused_Without_Project(Main_Button button, const Session& state)
{
    switch (button) {
    case Main_Button::New_Configuration:
    case Main_Button::Open_Configuration:
    case Main_Button::Close:
    case Main_Button::Information:
    case Main_Button::Options:
        return false;
    default:
        // A folder deleted while it was open is no project either: the
        // editors would only fail on OK, and the compile would bring the
        // folder back just to hold its bank files.
        return !state.Project_Open() || !QFileInfo(state.Project_Path).isDir();
    }
}

constexpr int First_Check_Period_Ms = 60000;
constexpr int Later_Check_Period_Ms = 7200000;

} // namespace velota
