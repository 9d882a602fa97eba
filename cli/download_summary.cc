// The JSON summary of a download, written by json-c.
#include "cli/download_summary.h"

#include <json-c/json.h>

#include <vector>

#include "text/code_page.h"

namespace qz {
namespace {

json_object* Utf8Value(const std::string& utf8) {
  return json_object_new_string_len(utf8.data(), static_cast<int>(utf8.size()));
}

json_object* LocalValue(const std::string& local) { return Utf8Value(LocalToUtf8(local)); }

// The album folder's own name: the save folder and account are the run's.
std::string FolderName(const std::string& albumFolder) {
  return albumFolder.substr(albumFolder.rfind('/') + 1);
}

void AddInt(json_object* object, const char* field, long long value) {
  json_object_object_add(object, field, json_object_new_int64(value));
}

// Photos of the failure list (or saved smaller): album, title, url, reason.
json_object* PhotoEntries(const std::vector<FailedPhoto>& photos) {
  json_object* array = json_object_new_array();
  for (const FailedPhoto& photo : photos) {
    json_object* entry = json_object_new_object();
    json_object_object_add(entry, "album", LocalValue(FolderName(photo.albumFolder)));
    json_object_object_add(entry, "title", LocalValue(photo.title));
    json_object_object_add(entry, "url", LocalValue(photo.address));
    json_object_object_add(entry, "reason", Utf8Value(photo.reason));
    json_object_array_add(array, entry);
  }
  return array;
}

json_object* AlbumEntries(const std::vector<AlbumOutcome>& albums) {
  json_object* array = json_object_new_array();
  for (const AlbumOutcome& album : albums) {
    json_object* entry = json_object_new_object();
    json_object_object_add(entry, "id", Utf8Value(album.id));
    json_object_object_add(entry, "name", LocalValue(album.name));
    json_object_object_add(entry, "folder", LocalValue(FolderName(album.folder)));
    AddInt(entry, "listed", album.listed);
    AddInt(entry, "saved", album.saved);
    AddInt(entry, "skipped", album.skipped);
    AddInt(entry, "failed", album.failed);
    json_object_object_add(entry, "listFailed", json_object_new_boolean(album.listFailed));
    if (!album.alsoIds.empty()) {
      json_object* ids = json_object_new_array();
      for (const std::string& id : album.alsoIds) json_object_array_add(ids, Utf8Value(id));
      json_object_object_add(entry, "sharedWith", ids);
    }
    json_object_array_add(array, entry);
  }
  return array;
}

json_object* PlannedEntries(const std::vector<PlannedPhoto>& planned) {
  json_object* array = json_object_new_array();
  for (const PlannedPhoto& photo : planned) {
    json_object* entry = json_object_new_object();
    json_object_object_add(entry, "album", LocalValue(FolderName(photo.albumFolder)));
    json_object_object_add(entry, "title", LocalValue(photo.title));
    json_object_object_add(entry, "url", LocalValue(photo.address));
    json_object_array_add(array, entry);
  }
  return array;
}

// A text that is empty when all went well: null then.
json_object* ProblemValue(const std::string& text) {
  return text.empty() ? nullptr : Utf8Value(text);
}

}  // namespace

std::string DownloadSummaryJson(const DownloadResult& run, const std::string& account,
                                int exitStatus) {
  json_object* top = json_object_new_object();
  json_object_object_add(top, "account", Utf8Value(account));
  json_object_object_add(top, "dryRun", json_object_new_boolean(run.dryRun));
  AddInt(top, "found", run.found);
  AddInt(top, "saved", run.saved);
  AddInt(top, "skipped", run.skipped);
  AddInt(top, "failed", run.failed);
  AddInt(top, "retries", run.retried);
  AddInt(top, "albumsFailed", run.albumsFailed);
  AddInt(top, "smaller", run.smaller);
  AddInt(top, "bytes", run.bytes);
  json_object_object_add(top, "albums", AlbumEntries(run.albums));
  json_object_object_add(top, "failures", PhotoEntries(run.failures));
  json_object_object_add(top, "smallerOnly", PhotoEntries(run.reduced));
  if (run.dryRun) json_object_object_add(top, "planned", PlannedEntries(run.planned));
  json_object_object_add(top, "failureList",
                         run.failureListPath.empty() ? nullptr : LocalValue(run.failureListPath));
  json_object_object_add(top, "failureListError", ProblemValue(run.failureListError));
  json_object_object_add(top, "syncError", ProblemValue(run.syncError));
  AddInt(top, "exitStatus", exitStatus);
  std::string text = json_object_to_json_string_ext(
      top, JSON_C_TO_STRING_PLAIN | JSON_C_TO_STRING_NOSLASHESCAPE);
  json_object_put(top);
  return text + "\n";
}

}  // namespace qz
