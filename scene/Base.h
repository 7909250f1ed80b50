// The common base of every object of the scene framework: a creation id, a
// name and a debug level.  Items, resources, factories and curves all derive
// from it; IsA answers the small integer type ids listed in TypeIds.h.
#pragma once

#include <string>

class Base {
public:
    Base();
    explicit Base(const std::wstring& name);
    Base(const Base&) = default;
    Base& operator=(const Base&) = default;
    virtual ~Base() = default;

    virtual const std::wstring& GetName() const { return name_; }
    virtual int GetVerbose() const { return verbose_; }
    // True only for 0 in Base.
    virtual bool IsA(int typeId) const { return typeId == 0; }
    virtual void SetName(const std::wstring& name) { name_ = name; }
    // Stores the level and returns the previous one.
    virtual int SetVerbose(int level);
    // Debug text of the object (a copy of the name for non-items).
    virtual std::wstring Describe(bool withModifiers) const { return name_; }

    int GetCreationID() const { return creationId_; }

    // The next value of a process-wide counter (0 at start): the first
    // object gets 1.  Atomic: loading threads create objects too.
    static int GenCreationID();

protected:
    int creationId_ = -1;
    std::wstring name_;
    int verbose_ = 0;
};

// A process-wide counter (0 at start) incremented on each call and prefixed
// in decimal to the text: "FullScreenFader" gives "1FullScreenFader", then
// "2FullScreenFader".
std::wstring MakeUniqueName(const std::wstring& text);
