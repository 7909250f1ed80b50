// cVstProgram: one effect plug-in with its program number and parameter
// values, the object an insert effect names.  The plug-in is loaded from
// "Url" once; one that does not load (in this build none named by project
// data does, see VstPluginLoader.h) makes GetPlugin report 2.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "audio/PatchHolder.h"
#include "audio/PropertySet.h"
#include "audio/String.h"
#include "audio/VstPlugin.h"

namespace Whorl {

class cVstProgram : public cPatchHolder {
public:
    int32_t HandleParameterChange(uint32_t key, const tVariant& value, bool propagate) override;
    void OnEndSetPatch() override;

    // 0 and the loaded plug-in, or 2 when none loaded.
    virtual int32_t GetPlugin(cVstPlugin** plugin);
    // Sets every stored parameter on the plug-in, in index order.
    virtual int32_t ApplyParameterList();

    int32_t ProgramNumber() const { return m_programNumber; }
    const cString& PluginPath() const { return m_pluginPath; }
    const std::map<uint32_t, float>& ParameterList() const { return m_parameterList; }

private:
    cString m_unused;
    int32_t m_programNumber = -1;  // -1: none
    cString m_pluginPath;          // "Url"
    std::unique_ptr<cVstPlugin> m_plugin;  // made when "Url" is applied
    std::map<uint32_t, float> m_parameterList;  // "VstParameterList"
};

}  // namespace Whorl
