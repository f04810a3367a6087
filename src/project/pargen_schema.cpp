/*
 * Turns the schema rows into a constant table in key order, so a key's integer value indexes its
 * row. Find_Key maps element names to keys through an index built on its first call.
 */
#include "project/pargen_schema.h"

#include <string_view>
#include <unordered_map>

namespace velota {
namespace {

constexpr PG_Key_Info Infos[] = {
#define VELOTA_PG_INFO(X, name, kind, entries, no_file, missing, compile, compile_default, image, row) \
    {#name, PG_Kind::kind, entries, no_file, missing, PG_Compile::compile, compile_default, image},
    VELOTA_PARGEN_SCHEMA(VELOTA_PG_INFO, ~)
#undef VELOTA_PG_INFO
};

// The table and PG_Key come from the same row list; this keeps their lengths equal.
static_assert(std::size(Infos) == ParGen_Field_Count);

} // namespace

const PG_Key_Info& Key_Info(PG_Key key)
{
    return Infos[int(key)];
}

bool Find_Key(const char* name, PG_Key& key)
{
    // Looked up once per element of every file read, so indexed once.
    static const std::unordered_map<std::string_view, PG_Key> index = [] {
        std::unordered_map<std::string_view, PG_Key> map;
        for (int i = 0; i < ParGen_Field_Count; ++i)
            map.emplace(Infos[i].Name, PG_Key(i));
        return map;
    }();
    const auto it = index.find(std::string_view(name));
    if (it == index.end())
        return false;
    key = it->second;
    return true;
}

} // namespace velota
