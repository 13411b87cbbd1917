#pragma once

#include "Schema.h"

// The table definitions, one function per subsystem.
namespace rvh::schema {

std::vector<TableDef> foundationTables();
std::vector<TableDef> fleetTables();
std::vector<TableDef> pricingTables();
std::vector<TableDef> customerTables();
std::vector<TableDef> reservationTables();
std::vector<TableDef> cashieringTables();
std::vector<TableDef> contractTables();
std::vector<TableDef> accountingTables();
std::vector<TableDef> tripTables();
std::vector<TableDef> otherTables();  // tables only read by the system (maintenance, debit orders, ...)

}  // namespace rvh::schema
