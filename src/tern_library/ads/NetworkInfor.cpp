/*
 * Turns the network document into a NetworkInfor, then checks it against the chosen tier. Missing
 * units are only noted, while negative times are corrected in the record; the notes are gathered
 * in the reader and reported at the end.
 */
#include "src/tern_library/ads/NetworkInfor.h"

#include <fmt/format.h>

#include "src/tern_library/ads/AdsDocumentReader.h"

namespace Tern_Library::NET {

NetworkInfor NetworkInfor::Parse(std::string_view json) {
  NetworkInfor infor;
  AdsDocumentReader reader("dataNetwork");
  if (!reader.Read(json, infor)) {
    reader.Report("no ad loads");
    // A fresh record is returned because a failed read may have filled `infor` in part.
    return {};
  }
  // An unknown tier is the facade's to report when it would start one.
  if (infor.typeMediation >= 0 && infor.typeMediation <= 2) {
    std::string missing;
    const auto need = [&](const std::string& value, const char* key) {
      // Collects the keys into one comma-separated list, such as "maxInforIns.idFA,
      // maxInforIns.idRW".
      if (value.empty()) missing += std::string(missing.empty() ? "" : ", ") + key;
    };
    const MaxMediationInfor& max = infor.maxInforIns;
    need(max.maxSDKKey, "maxInforIns.maxSDKKey");
    need(max.idFA, "maxInforIns.idFA");
    need(max.idRW, "maxInforIns.idRW");
    need(max.idOA, "maxInforIns.idOA");
    // Tier value 2 takes its banner from AdMob, so it needs the units checked below instead.
    if (infor.typeMediation < 2) need(max.idBN, "maxInforIns.idBN");
    const AdmobInfor& admob = infor.admobInforIns;
    if (infor.typeMediation == 2) {
      need(admob.bannerCollapId, "admobInforIns.bannerCollapId");
      if (admob.isUseCollapFloor) {
        need(admob.bannerCollapIdHi, "admobInforIns.bannerCollapIdHi");
        need(admob.bannerCollapIdMe, "admobInforIns.bannerCollapIdMe");
      }
    }
    if (!missing.empty()) reader.Note("no unit for " + missing + "; those ads stay off");
  }
  if (infor.admobInforIns.refreshCollapTime < 0) {
    reader.Note(fmt::format("admobInforIns.refreshCollapTime {} is negative, taken as 0 (no refresh)",
                            infor.admobInforIns.refreshCollapTime));
    infor.admobInforIns.refreshCollapTime = 0;
  }
  // Iterates over pointers so that the correction lands in `infor` itself, not in a copy.
  for (NativeInfor* native : {&infor.nativeInforsIns, &infor.nativeBannerInforsIns})
    if (native->timeDestroy < 0) {
      reader.Note(fmt::format("native timeDestroy {} is negative, taken as 0 (no refresh)", native->timeDestroy));
      native->timeDestroy = 0;
    }
  reader.Report("");
  return infor;
}

}  // namespace Tern_Library::NET
