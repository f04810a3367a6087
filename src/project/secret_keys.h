#pragma once
// The parameters that are secrets: whatever shows a project or an image to
// someone (a comparison, a handover report) says only whether they are set
// or changed, never what they hold.

#include "project/pargen_schema.h"

namespace velota {

constexpr bool Is_Secret_Key(PG_Key key)
{
    switch (key) {
    case PG_Key::MQTT_Password:
    case PG_Key::TLS_Client_Auth_Key:
    case PG_Key::TLS_Client_Auth_Key_Password:
    case PG_Key::WiFi_PWD:
    case PG_Key::GSM_GPRS_PIN:
    case PG_Key::GSM_GPRS_PASSWORD:
        return true;
    default:
        return false;
    }
}

} // namespace velota
