// CObject and its run-time class records: dynamic type information
// (IsKindOf) and dynamic creation (CRuntimeClass::CreateObject).
//
//   class CCell : public CObject { DECLARE_DYNCREATE(CCell) ... };
//   IMPLEMENT_DYNCREATE(CCell, CObject)      // in one source file
//   CObject* p = RUNTIME_CLASS(CCell)->CreateObject();
#pragma once

#include "AfxTypes.h"

// CArchive and CDumpContext appear only as reference parameters of the virtual hooks below, so
// forward declarations are enough here.
class CObject;
class CArchive;
class CDumpContext;

// One constant record per class, defined by AFX_IMPLEMENT_RUNTIMECLASS; each record points at its
// base's record, so the records form a chain from any class up to its root.
struct CRuntimeClass {
    const char* m_lpszClassName;
    int m_nObjectSize;
    // 0xFFFF means not serializable (see IsSerializable); both IMPLEMENT macros below pass 0xFFFF,
    // so every class they define reports itself as not serializable.
    UINT m_wSchema;
    CObject* (*m_pfnCreateObject)();  // null: not dynamically creatable
    const CRuntimeClass* m_pBaseClass;

    // A new object of this class, or null when the class cannot be created
    // dynamically (or memory runs out).
    CObject* CreateObject() const;
    // Whether this class is base or derives from it.
    BOOL IsDerivedFrom(const CRuntimeClass* base) const;
};

class CObject {
public:
    // Each class using DECLARE_DYNAMIC overrides this to return its own static record, so the call
    // reports the most derived class that used the macros; a class without them reports its
    // nearest such ancestor's record.
    virtual const CRuntimeClass* GetRuntimeClass() const;
    virtual ~CObject() = default;
    virtual void Serialize(CArchive&) {}
    virtual void AssertValid() const {}
    virtual void Dump(CDumpContext&) const {}

    BOOL IsKindOf(const CRuntimeClass* cls) const;
    BOOL IsSerializable() const { return GetRuntimeClass()->m_wSchema != 0xFFFF; }

    static const CRuntimeClass classCObject;

protected:
    // The constructor and copy operations are protected, so a CObject exists only as the base of a
    // derived object, and slicing copies through a CObject reference do not compile.
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

// Pure token pasting: RUNTIME_CLASS(CCell) becomes &CCell::classCCell, a constant address that
// needs no object.
#define RUNTIME_CLASS(name) (&name::class##name)

// Uses override, so the class must derive from CObject; access stays public after the macro, so
// members that follow it are public unless a new access label comes first.
#define DECLARE_DYNAMIC(name)                                                                                          \
  public:                                                                                                              \
  static const CRuntimeClass class##name;                                                                              \
  const CRuntimeClass* GetRuntimeClass() const override;

// Adds the static factory that IMPLEMENT_DYNCREATE defines and stores in the record.
#define DECLARE_DYNCREATE(name)                                                                                        \
  DECLARE_DYNAMIC(name)                                                                                                \
  static CObject* CreateObject();

// Defines the record and the GetRuntimeClass override; it must appear in exactly one source file
// per class, or the static member is defined twice.
#define AFX_IMPLEMENT_RUNTIMECLASS(name, base, schema, create)                                                         \
  const CRuntimeClass name::class##name = {#name, static_cast<int>(sizeof(name)), schema, create,                      \
                                           RUNTIME_CLASS(base)};                                                       \
  const CRuntimeClass* name::GetRuntimeClass() const                                                                   \
  {                                                                                                                    \
    return RUNTIME_CLASS(name);                                                                                        \
  }

// A null creator makes CreateObject on this record return null instead of an object.
#define IMPLEMENT_DYNAMIC(name, base) AFX_IMPLEMENT_RUNTIMECLASS(name, base, 0xFFFF, nullptr)

// The factory does new name, so the class needs an accessible default constructor.
#define IMPLEMENT_DYNCREATE(name, base)                                                                                \
  CObject* name::CreateObject()                                                                                        \
  {                                                                                                                    \
    return new name;                                                                                                   \
  }                                                                                                                    \
  AFX_IMPLEMENT_RUNTIMECLASS(name, base, 0xFFFF, name::CreateObject)
