// The favourite indicator groups' names in a list box or in the function bar's formula tree.
#pragma once

class CListBox;

// Adds every name to the list box; without one, the function bar's formula tree gets an item
// "我的收藏夹" (image 0) with one child per name (image 5). The number of names.
int FillFavouriteList(CListBox* pList);
