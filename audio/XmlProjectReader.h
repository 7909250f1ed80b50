// cXmlProjectReader: reads the top level of a project document; each
// "PropertySet" becomes one patch of the project.
#pragma once

#include <memory>

#include "audio/Pointers.h"
#include "audio/PropertySet.h"
#include "audio/WhorlProject.h"
#include "audio/XmlPropertyHandler.h"
#include "audio/XmlReader.h"

namespace Whorl {

class cXmlProjectReader : public cIXmlHandler {
public:
    // Pushes itself on the reader.
    cXmlProjectReader(cXmlReader* reader, cWhorlProject* project);
    void StartElement(const char* name, const char** attributes) override;
    void EndElement(const char* name) override;
    void CharacterData(const char* bytes, int length) override { m_text.Append(bytes, length); }

private:
    int32_t m_unused = 0;
    cXmlTextBuffer m_text;
    cWhorlProject* m_project;
    std::unique_ptr<cPropertySet> m_set;
    cAutoPtr<cXmlPropertyHandler> m_handler;
    cXmlReader* m_reader;
};

}  // namespace Whorl
