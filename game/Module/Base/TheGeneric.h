#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/Random.h"

/// Ordered list without duplicates (through AddItem) that carries a cursor. Elements are compared
/// by identity: T is a handle type (a shared pointer to a data asset, a clip or a sprite), and
/// `T{}` stands for "nothing".
template <class T>
class TheGeneric {
  public:
    int iCurrentIndex = 0;
    std::shared_ptr<std::vector<T>> _list = std::make_shared<std::vector<T>>();

    /// The live list itself; ClearList installs a new one, so an earlier result keeps its contents.
    std::shared_ptr<std::vector<T>> MAIN_LIST() const { return _list; }
    int iTotalItem() const { return static_cast<int>(_list->size()); }

    int GetIndex(const T& t) const {
        const auto it = std::find(_list->begin(), _list->end(), t);
        return it == _list->end() ? -1 : static_cast<int>(it - _list->begin());
    }

    T Get(int index) {
        const int count = iTotalItem();
        if (count == 0 || index >= count) return T{};
        if (index < 0) index = 0;
        iCurrentIndex = index;
        return (*_list)[static_cast<std::size_t>(index)];
    }

    /// Replaces the element at `index` clamped to the list; an empty list has nothing to replace.
    void Set(int index, const T& value) {
        const int count = iTotalItem();
        if (count == 0) return;
        index = std::clamp(index, 0, count - 1);
        (*_list)[static_cast<std::size_t>(index)] = value;
    }

    T GetNext() {
        iCurrentIndex += 1;
        if (iCurrentIndex == iTotalItem()) iCurrentIndex = 0;
        return Get(iCurrentIndex);
    }

    T GetNext(const T& current) {
        const int i = GetIndex(current);
        const int next = (i + 1 == iTotalItem()) ? 0 : i + 1;
        return Get(next);
    }

    T GetPrevious() {
        if (iCurrentIndex == 0) {
            iCurrentIndex = iTotalItem() - 1;
        } else {
            iCurrentIndex -= 1;
        }
        return Get(iCurrentIndex);
    }

    T GetPrevious(const T& current) {
        int i = GetIndex(current);
        if (i == 0) i = iTotalItem();
        return Get(i - 1);
    }

    T GetRandom() {
        const int count = iTotalItem();
        iCurrentIndex = count == 0 ? 0 : engine::Random::Range(0, count);
        return Get(iCurrentIndex);
    }

    void AddItem(const T& t) {
        if (!isContains(t)) _list->push_back(t);
    }

    void RemoveItem(const T& t) {
        const auto it = std::find(_list->begin(), _list->end(), t);
        if (it != _list->end()) _list->erase(it);
    }

    void ClearList() { _list = std::make_shared<std::vector<T>>(); }

    bool isContains(const T& t) const {
        return std::find(_list->begin(), _list->end(), t) != _list->end();
    }
};
