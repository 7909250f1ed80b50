// Feeds arbitrary bytes to the shell's settings readers: a settings file read
// as sections (by the names it holds and fixed ones), the option list, and
// the player list; each is changed and saved, and the saved file read again.
#include <cstdint>
#include <string>

#include "shell/ConfigSection.h"
#include "shell/OptionList.h"
#include "shell/PlayerList.h"
#include "shell/TextUtils.h"
#include "tests/support/MemoryFileSystem.h"

namespace {

// The stores read and write through the game's file system; here it is held
// in memory, and the input stands as the player's own file.
kxtest::MemoryFileSystem& Files() {
    static kxtest::MemoryFileSystem* files = [] {
        auto* f = new kxtest::MemoryFileSystem;
        ts::SetActiveFileSystem(f);
        return f;
    }();
    return *files;
}

void Sections(const std::string& text) {
    std::vector<std::wstring> names = {L"main", L"vendor", L""};
    for (size_t open = text.find('['); open != std::string::npos && names.size() < 8;
         open = text.find('[', open + 1)) {
        const size_t close = text.find(']', open);
        if (close == std::string::npos)
            break;
        names.push_back(ts::ToWide(text.substr(open + 1, close - open - 1)));
    }
    for (const std::wstring& name : names) {
        ts::ConfigSection section(L"settings.cfg");
        if (!section.Load(name))
            continue;
        for (const ConfigEntry& e : std::vector<ConfigEntry>(section.Entries())) {
            const std::wstring key = ts::ToWide(e.key);
            section.GetString(key, L"");
            section.GetInt(key, 0);
            section.GetPoint(key, ts::Point());
        }
        section.CountValues();
        section.SetString(L"fuzz", L"1");
        section.SetOrAddValue(L"v", L"added");
        section.Save();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20))
        return 0;
    kxtest::MemoryFileSystem& files = Files();
    files.ClearUser();
    const std::string text(reinterpret_cast<const char*>(data), size);

    files.PutUser(L"settings.cfg", data, size);
    Sections(text);

    files.PutUser(L"options.cfg", data, size);
    {
        ts::OptionList options;
        options.SetPath(L"options.cfg");
        if (options.Load()) {
            for (int id = 0; id < ts::kOptionCount; ++id)
                options.Get(ts::OptionId(id));
            options.Set(ts::kMusicVolume, L"50");
            options.Save();
            ts::OptionList again;
            again.SetPath(L"options.cfg");
            again.Load();
        }
    }

    files.PutUser(L"players.xml", data, size);
    {
        ts::PlayerList players;
        players.SetPath(L"players.xml");
        if (players.Load()) {
            const std::vector<std::wstring> names = players.GetSortedNames();
            for (const std::wstring& name : names) {
                players.GetAttribute(name, L"level");
                players.GetAttributeInt(name, L"level");
                players.SetAttributeInt(name, L"level", 3);
            }
            players.GetCurrentPlayerId();
            if (!names.empty())
                players.RemovePlayer(names.front());
            players.AddPlayer(L"fuzz");
            players.Save();
            ts::PlayerList again;
            again.SetPath(L"players.xml");
            again.Load();
        }
    }
    return 0;
}
