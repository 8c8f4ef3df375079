/*
 * Carries four bounds that the constructor stores unchecked, so IsValid has to tell a usable range
 * from an empty or reversed one.
 */
#pragma once

// A rectangle of grid cells, inclusive; all -1 when it holds no cell.
class CCellRange
{
public:
    constexpr CCellRange() = default;
    constexpr CCellRange(int minRow, int minCol, int maxRow, int maxCol)
        : m_minRow(minRow), m_minCol(minCol), m_maxRow(maxRow), m_maxCol(maxCol)
    {
    }

    constexpr int GetMinRow() const { return m_minRow; }
    constexpr int GetMinCol() const { return m_minCol; }
    constexpr int GetMaxRow() const { return m_maxRow; }
    constexpr int GetMaxCol() const { return m_maxCol; }
    constexpr bool IsValid() const
    {
        // One cell is enough: (2, 3, 2, 3) is valid, (2, 3, 1, 3) is not.
        return m_minRow >= 0 && m_minCol >= 0 && m_maxRow >= m_minRow && m_maxCol >= m_minCol;
    }
    constexpr bool operator==(const CCellRange&) const = default;

private:
    int m_minRow = -1;
    int m_minCol = -1;
    int m_maxRow = -1;
    int m_maxCol = -1;
};
