// NOT, AND and OR gates.
#pragma once

#include "../item.h"

namespace kelvo {

constexpr int32_t NotWidth = 40, NotHeight = 50;
// AND and OR share one body.
constexpr int32_t TwoInputGateWidth = 40, TwoInputGateHeight = 50;

class TNot : public TItem {
  public:
    explicit TNot(std::string TheName);
    std::string ItemType() const override { return "TNot"; }
    void Draw(TCanvas& Canvas) override;
    int32_t Width(TCanvas&) override { return NotWidth; }
    int32_t Height(TCanvas&) override { return NotHeight; }
    TProcessState Calculate() override;
    std::string AsString() override;
    std::string GetFromString(std::string& S) override;
};

// AND and OR share their body, record and parser; they differ in keyword, sign and function.
class TTwoInputGate : public TItem {
  public:
    bool Inversion = false;
    void Draw(TCanvas& Canvas) override;
    int32_t Width(TCanvas&) override { return TwoInputGateWidth; }
    int32_t Height(TCanvas&) override { return TwoInputGateHeight; }
    std::string AsString() override;
    std::string GetFromString(std::string& S) override;

  protected:
    TTwoInputGate(std::string TheName, const char* Keyword, const char* Sign);
    const char* Keyword;
    const char* Sign;
};

class TAnd : public TTwoInputGate {
  public:
    explicit TAnd(std::string TheName) : TTwoInputGate(std::move(TheName), "And", "&") {}
    std::string ItemType() const override { return "TAnd"; }
    TProcessState Calculate() override;
};

class TOr : public TTwoInputGate {
  public:
    explicit TOr(std::string TheName) : TTwoInputGate(std::move(TheName), "Or", "1") {}
    std::string ItemType() const override { return "TOr"; }
    TProcessState Calculate() override;
};

} // namespace kelvo
