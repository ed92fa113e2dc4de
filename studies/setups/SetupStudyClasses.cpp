/*
 * Maps each set-up study class name to a function that makes the study. CreateSetupStudy looks a
 * name up and calls its maker directly, while RegisterSetupStudies hands the same makers to a
 * catalogue together with the program's dialogs. Makers built by Option also consult the
 * SetupClasses table for the dialog's name, so the two tables must agree on class names.
 */
#include "studies/setups/SetupStudyClasses.h"

#include <algorithm>

#include "core/studies/StudyCatalogue.h"
#include "studies/setups/CandleRangeStudies.h"
#include "studies/setups/DayStudies.h"
#include "studies/setups/NarrowRangeStudies.h"
#include "studies/setups/ReversalBarStudies.h"
#include "studies/setups/TrendStudies.h"

namespace vx {

namespace {

// An option study: made with the options access and the dialog of its class.
template <class Study>
TSetupStudyClass Option(const char* className) {
  // The lambda keeps the bare pointer, so className must be a string literal or live as long. The
  // row is looked up when a study is made, not when this table is built, so a name without a row
  // throws std::out_of_range only then.
  return {className, [className](TVxIniFile* ini, int, const TStudyOptionForms& forms) {
            const auto it = forms.find(SetupClassInfo(className).FormName);
            // A dialog the program does not have gives an empty form class, and the study is still
            // made.
            return std::unique_ptr<TStudy>(
                std::make_unique<Study>(ini, it == forms.end() ? TOptionsFormClass{} : it->second));
          }};
}

// For studies with a default constructor; ini, argument and dialogs are ignored.
template <class Study>
TSetupStudyClass Plain(const char* className) {
  return {className, [](TVxIniFile*, int, const TStudyOptionForms&) {
            return std::unique_ptr<TStudy>(std::make_unique<Study>());
          }};
}

}  // namespace

const std::vector<TSetupStudyClass>& SetupStudyClasses() {
  // The template argument and the string are paired by hand and the compiler does not compare
  // them, so a new row must name the same class twice.
  static const std::vector<TSetupStudyClass> classes = {
      Option<THVRIBNRStudy>("THVRIBNRStudy"),
      Option<TIBNRStudy>("TIBNRStudy"),
      Option<TNRStudy>("TNRStudy"),
      Option<THVRWRStudy>("THVRWRStudy"),
      Option<TWRRStudy>("TWRRStudy"),
      Option<TGIStudy>("TGIStudy"),
      Option<TLIZStudy>("TLIZStudy"),
      Option<TSOUPStudy>("TSOUPStudy"),
      Option<T180sStudy>("T180sStudy"),
      Option<TOSDTCStudy>("TOSDTCStudy"),
      Option<TGPStudy>("TGPStudy"),
      Option<TBOOMERSStudy>("TBOOMERSStudy"),
      Option<TSlingStudy>("TSlingStudy"),
      Option<TEBStudy>("TEBStudy"),
      Option<TEPStudy>("TEPStudy"),
      Option<THVRStudy>("THVRStudy"),
      Option<THVRTBOStudy>("THVRTBOStudy"),
      {"TCandleStudy",
       [](TVxIniFile*, int pattern, const TStudyOptionForms&) {
         // The one maker that uses the argument: the number itself becomes the candle pattern.
         return std::unique_ptr<TStudy>(
             std::make_unique<TCandleStudy>(static_cast<TCandlePattern>(pattern)));
       }},
      Plain<TCHLStudy>("TCHLStudy"),
      Option<TIBNRTCStudy>("TIBNRTCStudy"),
      Option<TIR8020Study>("TIR8020Study"),
      Option<TKRDStudy>("TKRDStudy"),
      Option<TOSRDStudy>("TOSRDStudy"),
      Option<TOSKRDStudy>("TOSKRDStudy"),
      Option<TRCDStudy>("TRCDStudy"),
      Option<TSBRDStudy>("TSBRDStudy"),
      Option<TSDStudy>("TSDStudy"),
      Plain<TW52Study>("TW52Study"),
      Option<TGPStoRSIStudy>("TGPStoRSIStudy"),
      Option<TRDStudy>("TRDStudy"),
  };
  return classes;
}

std::unique_ptr<TStudy> CreateSetupStudy(const std::string& className, TVxIniFile* ini,
                                         int argument, const TStudyOptionForms& forms) {
  const auto& classes = SetupStudyClasses();
  const auto it = std::find_if(classes.begin(), classes.end(), [&](const TSetupStudyClass& c) {
    return className == c.ClassName;
  });
  // An unknown name gives nullptr, which callers must check before using the study.
  return it == classes.end() ? nullptr : it->Make(ini, argument, forms);
}

void RegisterSetupStudies(TStudyCatalogue& catalogue, TStudyOptionForms forms) {
  // One map is shared by the registered makers. Copying a maker copies just the pointer, and the
  // map lives until the last maker is gone.
  auto shared = std::make_shared<const TStudyOptionForms>(std::move(forms));
  // Each lambda takes its own copy of Make and passes the shared dialogs as the third argument,
  // because the catalogue's makers receive only ini and argument.
  for (const TSetupStudyClass& c : SetupStudyClasses())
    catalogue.Register(c.ClassName, [shared, make = c.Make](TVxIniFile* ini, int argument) {
      return make(ini, argument, *shared);
    });
}

}  // namespace vx
