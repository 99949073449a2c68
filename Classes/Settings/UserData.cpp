#include "Classes/Settings/UserData.h"

#include "stage/platform/PreferenceStore.h"

namespace {

stage::PreferenceStore& store() { return stage::PreferenceStore::getInstance(); }

constexpr const char* kSavedKey = "isHaveSaveFileXml";
constexpr const char* kTextKey = "isText";
constexpr const char* kCurIndexKey = "curIndex";
constexpr const char* kSingleKey = "single";
constexpr const char* kPk1Key = "pk1";
constexpr const char* kPk2Key = "pk2";
constexpr const char* kDouble1Key = "double1";
constexpr const char* kDouble2Key = "double2";
constexpr const char* kSgScaleKey = "sgScale";
constexpr const char* kPkScaleKey = "pkScale";
constexpr const char* kDbScaleKey = "dbScale";

float getFloat(const char* key) { return store().getFloat(key); }

void setFloat(const char* key, float value) {
    store().setFloat(key, value);
    store().flush();
}

}  // namespace

UserData* UserData::getInstance() {
    static UserData* instance = new UserData();
    return instance;
}

bool UserData::isHaveSaveFile() {
    if (store().getBool(kSavedKey)) return true;
    store().setBool(kSavedKey, true);
    store().setBool(kTextKey, false);
    store().setFloat(kSingleKey, 0.5f);
    store().setFloat(kPk1Key, 0.5f);
    store().setFloat(kPk2Key, 0.5f);
    store().setFloat(kDouble1Key, 0.5f);
    store().setFloat(kDouble2Key, 0.5f);
    store().setFloat(kSgScaleKey, 1.0f);
    store().setFloat(kPkScaleKey, 1.0f);
    store().setFloat(kDbScaleKey, 1.0f);
    store().setInt(kCurIndexKey, 1);
    store().flush();
    return false;
}

bool UserData::getTextVist() { return store().getBool(kTextKey, false); }

void UserData::setTextVist(bool value) {
    store().setBool(kTextKey, value);
    store().flush();
}

int UserData::getCurIndex() { return store().getInt(kCurIndexKey); }

void UserData::setCurIndex(int value) {
    store().setInt(kCurIndexKey, value);
    store().flush();
}

float UserData::getSingle() { return getFloat(kSingleKey); }
void UserData::setSingle(float value) { setFloat(kSingleKey, value); }
float UserData::getPk1() { return getFloat(kPk1Key); }
void UserData::setPk1(float value) { setFloat(kPk1Key, value); }
float UserData::getPk2() { return getFloat(kPk2Key); }
void UserData::setPk2(float value) { setFloat(kPk2Key, value); }
float UserData::getDouble1() { return getFloat(kDouble1Key); }
void UserData::setDouble1(float value) { setFloat(kDouble1Key, value); }
float UserData::getDouble2() { return getFloat(kDouble2Key); }
void UserData::setDouble2(float value) { setFloat(kDouble2Key, value); }
float UserData::getSgScale() { return getFloat(kSgScaleKey); }
void UserData::setSgScale(float value) { setFloat(kSgScaleKey, value); }
float UserData::getPkScale() { return getFloat(kPkScaleKey); }
void UserData::setPkScale(float value) { setFloat(kPkScaleKey, value); }
float UserData::getDbScale() { return getFloat(kDbScaleKey); }
void UserData::setDbScale(float value) { setFloat(kDbScaleKey, value); }
