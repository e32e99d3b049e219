#pragma once
// Every living object of a kind, oldest first: for the few components that the engine looks for wherever
// they hang (a trap for the back key, a strip reserved at the top of the screen) without walking the tree.

#include <algorithm>
#include <vector>

namespace qv {

// T derives from Tracked<T>; T::All() lists the objects of T that exist now.
template <class T>
class Tracked {
  public:
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;

    // The objects as T, cast only when read, once each is whole. (A hand-made view: clang 14 cannot compile
    // libstdc++ 12's std::views, and the fuzz build uses it.)
    class View {
      public:
        class Iterator {
          public:
            explicit Iterator(typename std::vector<Tracked*>::const_iterator at) : at_(at) {}
            T* operator*() const { return static_cast<T*>(*at_); }
            Iterator& operator++() {
                ++at_;
                return *this;
            }
            bool operator!=(const Iterator& other) const { return at_ != other.at_; }

          private:
            typename std::vector<Tracked*>::const_iterator at_;
        };
        explicit View(const std::vector<Tracked*>& list) : list_(list) {}
        Iterator begin() const { return Iterator(list_.begin()); }
        Iterator end() const { return Iterator(list_.end()); }

      private:
        const std::vector<Tracked*>& list_;
    };
    static View All() { return View(List()); }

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
