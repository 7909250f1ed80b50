/*
 * Applies patch properties to one plug-in, whatever order they arrive in. The program number and
 * the parameter list are kept here as well, so values that come before "Url" are not lost. The
 * list reaches the plug-in through ApplyParameterList, which OnEndSetPatch calls.
 */
#include "audio/VstProgram.h"

#include "audio/Hash.h"
#include "audio/PatchPropertyKeys.h"

namespace Whorl {

namespace {
const uint32_t kVstParameterListKey = HashSymbolName("VstParameterList");
const uint32_t kProgramNumberKey = HashSymbolName("ProgramNumber");
}  // namespace

int32_t cVstProgram::HandleParameterChange(uint32_t key, const tVariant& value, bool propagate) {
    (void)m_unused;
    if (key == kUrlKey) {
        if (m_plugin) return 0;  // a second "Url" is ignored
        // The object is kept even when Load fails, so a later "Url" is still ignored; GetPlugin
        // tells the two cases apart with IsLoaded.
        m_plugin = std::make_unique<cVstPlugin>();
        m_pluginPath = value.ToString();
        m_plugin->Load(m_pluginPath);
        if (m_programNumber != -1) m_plugin->SetProgram(m_programNumber);
    } else if (key == kVstParameterListKey) {
        if (const tFloatMap* map = value.ObjectAs<tFloatMap>(); map && *map != m_parameterList) m_parameterList = *map;
    } else if (key == kProgramNumberKey) {
        m_programNumber = value.AsInt();
        if (m_plugin) m_plugin->SetProgram(m_programNumber);
    } else if (!m_settingPatch && m_plugin) {
        // Other keys are taken as hashes of parameter names, but only once m_settingPatch is
        // cleared; a key the plug-in does not know is dropped.
        int32_t index = 0;
        if (m_plugin->GetParameterIndex(key, &index) == 0) m_plugin->SetParameter(index, NumericFloat(value));
    }
    return 0;
}

void cVstProgram::OnEndSetPatch() {
    m_settingPatch = false;
    ApplyParameterList();
}

int32_t cVstProgram::GetPlugin(cVstPlugin** plugin) {
    bool loaded = m_plugin && m_plugin->IsLoaded();
    if (plugin) *plugin = loaded ? m_plugin.get() : nullptr;
    return loaded ? 0 : 2;
}

int32_t cVstProgram::ApplyParameterList() {
    if (!m_plugin) return 0;
    for (const auto& entry : m_parameterList) m_plugin->SetParameter(static_cast<int32_t>(entry.first), entry.second);
    return 0;
}

}  // namespace Whorl
