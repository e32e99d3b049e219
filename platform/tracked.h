#pragma once
// Every living object of a kind, oldest first: for the few components that the engine looks for wherever
// they hang (a trap for the back key, a strip reserved at the top of the screen) without walking the tree.

#include <algorithm>
#include <ranges>
#include <vector>

namespace qv {

// T derives from Tracked<T>; T::All() lists the objects of T that exist now.
template <class T>
class Tracked {
  public:
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;

    // The objects as T, cast only when read, once each is whole.
    static auto All() {
        return List() | std::views::transform([](Tracked* t) { return static_cast<T*>(t); });
    }

  protected:
    Tracked() { List().push_back(this); }
    ~Tracked() { std::erase(List(), this); }

  private:
    static std::vector<Tracked*>& List() {
        static std::vector<Tracked*> list;
        return list;
    }
};

}  // namespace qv
