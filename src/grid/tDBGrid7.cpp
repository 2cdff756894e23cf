/*
 * Defines the constructor of the grid forms place; it only passes the parent on to TcustomDBGrid7.
 */
#include "tDBGrid7.h"

namespace grid {

tDBGrid7::tDBGrid7(QWidget *parent) : TcustomDBGrid7(parent) {}

} // namespace grid
