// The install-attribution SDK as the game sees it: the game reports the
// revenue of every ad shown, and the SDK records it for the campaign
// dashboards. Here a local ledger (AttributionLedger) stands behind it.
//
// Main thread only.
#pragma once

#include <string>

namespace eng {

struct AdRevenueReport {
    // The mediation platform that served the ad (its own name).
    std::string networkName;
    // ISO 4217 code: three upper-case letters ("USD").
    std::string currency;
    double amount = 0.0;
};

class AttributionSdk {
public:
    virtual ~AttributionSdk() = default;

    // Records one report. Refuses (logged, false) a report with an empty
    // network name, a currency that is not three upper-case letters, or an
    // amount that is not a finite number greater than 0.
    virtual bool ReportAdRevenue(const AdRevenueReport& report) = 0;
};

}  // namespace eng
