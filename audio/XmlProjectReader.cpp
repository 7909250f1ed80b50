#include "audio/XmlProjectReader.h"

#include <cstring>

namespace Whorl {

cXmlProjectReader::cXmlProjectReader(cXmlReader* reader, cWhorlProject* project)
    : m_project(project), m_reader(reader) {
    (void)m_unused;
    m_reader->PushHandler(this);
}

void cXmlProjectReader::StartElement(const char* name, const char** attributes) {
    if (std::strcmp(name, "PropertySet") == 0) {
        m_set = std::make_unique<cPropertySet>();
        m_handler.Reset(new cXmlPropertyHandler(m_reader, m_set.get()));
        m_reader->PushHandler(m_handler.Get());
    }
    m_text.Clear();
}

void cXmlProjectReader::EndElement(const char* name) {
    if (std::strcmp(name, "PropertySet") == 0) {
        if (m_set) m_project->AddPatch(std::move(m_set));
    } else if (std::strcmp(name, "Name") == 0) {
        m_project->name = m_text.Trimmed();
    }
    // Other elements outside every property set ("Project", "Patch",
    // "QueryDef" and unknown ones) carry no data and are ignored.
    m_text.Clear();
}

}  // namespace Whorl
