#pragma once

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

// A list that only grows (or is emptied), whose copies share what they hold:
// the closed orders and the balance curve, kept whole in every state that
// step back keeps. The elements lie in blocks of kBlock behind shared
// pointers. A full block never changes again, so a copy costs two pointers
// and a count whatever its length, and two copies hold apart only what each
// appended since they parted. An append writes into the last, partly filled
// block when the list is its only holder and otherwise into a copy of it (at
// most kBlock - 1 elements); a block filled up joins the table of full
// blocks, which is copied likewise only while another list holds it. The
// elements are not changed in place: a list with other elements is built
// anew.
template <typename T>
class GrowingList {
    using Block = std::vector<T>;
    using Table = std::vector<std::shared_ptr<const Block>>;

public:
    static constexpr std::size_t kBlock = 32;

    GrowingList() = default;
    GrowingList(std::initializer_list<T> items) {
        for (const T& item : items) push_back(item);
    }
    explicit GrowingList(const std::vector<T>& items) {
        for (const T& item : items) push_back(item);
    }
    GrowingList(const GrowingList&) = default;
    GrowingList& operator=(const GrowingList&) = default;
    GrowingList(GrowingList&& other) noexcept
        : m_pFull(std::move(other.m_pFull)),
          m_pTail(std::move(other.m_pTail)),
          m_nSize(std::exchange(other.m_nSize, 0)) {}
    GrowingList& operator=(GrowingList&& other) noexcept {
        m_pFull = std::move(other.m_pFull);
        m_pTail = std::move(other.m_pTail);
        m_nSize = std::exchange(other.m_nSize, 0);
        return *this;
    }

    std::size_t size() const { return m_nSize; }
    bool empty() const { return m_nSize == 0; }
    const T& operator[](std::size_t i) const {
        const std::size_t block = i / kBlock;
        return block < FullBlocks() ? (*(*m_pFull)[block])[i % kBlock] : (*m_pTail)[i % kBlock];
    }
    const T& at(std::size_t i) const {
        if (i >= m_nSize) throw std::out_of_range("GrowingList::at");
        return (*this)[i];
    }
    const T& front() const { return (*this)[0]; }
    const T& back() const { return (*this)[m_nSize - 1]; }

    void push_back(const T& item) {
        if (!m_pTail || m_pTail.use_count() > 1) {
            auto tail = std::make_shared<Block>();
            tail->reserve((m_pTail ? m_pTail->size() : 0) + 1);
            if (m_pTail) tail->assign(m_pTail->begin(), m_pTail->end());
            m_pTail = std::move(tail);
        }
        m_pTail->push_back(item);
        ++m_nSize;
        if (m_pTail->size() < kBlock) return;
        if (!m_pFull || m_pFull.use_count() > 1)
            m_pFull = m_pFull ? std::make_shared<Table>(*m_pFull) : std::make_shared<Table>();
        m_pFull->push_back(std::move(m_pTail));
        m_pTail.reset();
    }
    void clear() { *this = GrowingList(); }

    std::vector<T> ToVector() const { return std::vector<T>(begin(), end()); }
    // Whether the two lists are copies of one another, nothing appended to
    // either since: equal without a look at an element.
    bool SharesAll(const GrowingList& other) const {
        return m_nSize == other.m_nSize && m_pFull == other.m_pFull && m_pTail == other.m_pTail;
    }

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;

        const_iterator() = default;
        const_iterator(const GrowingList* list, std::size_t i) : m_pList(list), m_nIndex(i) {}
        reference operator*() const { return (*m_pList)[m_nIndex]; }
        pointer operator->() const { return &(*m_pList)[m_nIndex]; }
        const_iterator& operator++() {
            ++m_nIndex;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++m_nIndex;
            return before;
        }
        bool operator==(const const_iterator& other) const { return m_nIndex == other.m_nIndex; }

    private:
        const GrowingList* m_pList = nullptr;
        std::size_t m_nIndex = 0;
    };
    using iterator = const_iterator;
    using value_type = T;
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, m_nSize}; }

    friend bool operator==(const GrowingList& a, const GrowingList& b) {
        if (a.SharesAll(b)) return true;
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!(a[i] == b[i])) return false;
        return true;
    }
    friend bool operator==(const GrowingList& a, const std::vector<T>& b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!(a[i] == b[i])) return false;
        return true;
    }

private:
    std::size_t FullBlocks() const { return m_pFull ? m_pFull->size() : 0; }

    std::shared_ptr<Table> m_pFull;  // kBlock elements each
    std::shared_ptr<Block> m_pTail;  // the rest, fewer than kBlock; null for none
    std::size_t m_nSize = 0;
};
