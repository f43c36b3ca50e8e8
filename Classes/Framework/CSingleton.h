#pragma once

// The one process-wide instance of a manager class T. The first caller creates it with T's default
// constructor; it then lives until the process ends and is never deleted, replaced or reset, so a pointer
// obtained once stays valid for good. No lock: every manager is created on the game thread.
//
// The managers do not derive from this; it only holds their instance. Code may also test m_pInstance in
// place (for example to act only when a manager already exists).
template <class T>
class CSingleton
{
public:
    CSingleton() = delete;

    static T* GetSingleton()
    {
        if (m_pInstance == nullptr) {
            m_pInstance = new T();
        }
        return m_pInstance;
    }

    // Owned for the life of the process; null until the first GetSingleton().
    inline static T* m_pInstance = nullptr;
};
