#pragma once
// The parameter editor's fields: one member per parameter, of the widget type
// that edits it, so that filling and reading the editor needs no look-up and
// no cast. The rows are built from their table by name; Bind hands each
// widget to its member once, when it is made.

#include "project/pargen_file.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringView>

#include <string_view>
#include <type_traits>

namespace velota {

// The texts edited over several lines; every other text is a one-line field.
constexpr bool Is_Memo_Field(PG_Key key)
{
    return key == PG_Key::MQTT_Password || key == PG_Key::TLS_Server_Auth_Certificate
        || key == PG_Key::TLS_Client_Auth_Certificate || key == PG_Key::TLS_Client_Auth_Key;
}

// Secrets: masked in the editor until the user asks to see them.
constexpr bool Is_Secret_Field(PG_Key key)
{
    return key == PG_Key::WiFi_PWD || key == PG_Key::MQTT_Password || key == PG_Key::TLS_Client_Auth_Key
        || key == PG_Key::TLS_Client_Auth_Key_Password || key == PG_Key::GSM_GPRS_PASSWORD || key == PG_Key::GSM_GPRS_PIN;
}

template <bool Memo>
using Text_Widget = std::conditional_t<Memo, QPlainTextEdit, QLineEdit>;

// The memo's text with its line breaks as "\n"; toPlainText would also turn
// no-break spaces into blanks and so change a stored password.
QString Memo_Text(const QPlainTextEdit* memo);

struct Pargen_Fields {
#define VELOTA_TEXT(name, no_file, missing) Text_Widget<Is_Memo_Field(PG_Key::name)>* name = nullptr;
#define VELOTA_SWITCH(name) QCheckBox* name = nullptr;
#define VELOTA_INDEX(name, entries, def, unreadable) QComboBox* name = nullptr;
#define VELOTA_ENTRY(name) QComboBox* name = nullptr;
    VELOTA_PARGEN_FIELDS(VELOTA_TEXT, VELOTA_SWITCH, VELOTA_SWITCH, VELOTA_INDEX, VELOTA_ENTRY)
#undef VELOTA_TEXT
#undef VELOTA_SWITCH
#undef VELOTA_INDEX
#undef VELOTA_ENTRY

    // Gives the widget made for the field of that name to its member; a name
    // with no member of that type is a fault in the row table.
    template <class W>
    void Bind(QStringView name, W* widget)
    {
#define VELOTA_BIND(field, ...) \
    if constexpr (std::is_same_v<decltype(field), W*>) { \
        if (name == QLatin1StringView(#field)) { \
            field = widget; \
            return; \
        } \
    }
        VELOTA_PARGEN_FIELDS(VELOTA_BIND, VELOTA_BIND, VELOTA_BIND, VELOTA_BIND, VELOTA_BIND)
#undef VELOTA_BIND
        Q_ASSERT_X(false, "Pargen_Fields::Bind", "no field of this name and widget type");
    }

    // The member of that name and type, or null.
    template <class W>
    W* Find(QStringView name) const
    {
#define VELOTA_FIND(field, ...) \
    if constexpr (std::is_base_of_v<W, std::remove_pointer_t<decltype(field)>>) { \
        if (name == QLatin1StringView(#field)) \
            return field; \
    }
        VELOTA_PARGEN_FIELDS(VELOTA_FIND, VELOTA_FIND, VELOTA_FIND, VELOTA_FIND, VELOTA_FIND)
#undef VELOTA_FIND
        return nullptr;
    }

    // Calls f with every member, each as its own widget type.
    template <class F>
    void For_Each(F&& f) const
    {
#define VELOTA_EACH(field, ...) f(field);
        VELOTA_PARGEN_FIELDS(VELOTA_EACH, VELOTA_EACH, VELOTA_EACH, VELOTA_EACH, VELOTA_EACH)
#undef VELOTA_EACH
    }

    void Fill(const ParGen& p);
    ParGen Values() const;
};

} // namespace velota
