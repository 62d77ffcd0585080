#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "kalio/sim/world.h"

namespace kalio::sim {

// The DDC/CI and hub fields of a world.json monitor entry ("ddc", "firmware", "hub",
// "hub_version"); `where` names the entry in error texts.
bool ParseMonitorDdcAndHub(const nlohmann::json& entry, const std::string& where, MonitorSpec& m,
                           std::string& error);

// The world-wide DDC/CI fields ("ddc_reply_delay_ms").
bool ParseWorldDdc(const nlohmann::json& description, World& world, std::string& error);

// A VCP code given as a number (16) or as text ("0x10", "16"); false when it is neither or lies
// outside 0..255.
bool ParseVcpCode(const nlohmann::json& value, uint8_t& code);

}  // namespace kalio::sim
