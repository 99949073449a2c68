#pragma once
// The app's persistent settings under their fixed keys. Holds nothing itself: every
// getter reads the preference store and every setter writes its key and saves at once
// (the store's writer thread writes the file), so nothing waits for an exit that may
// never come. A getter hands on only what
// a screen can use: a stored value outside its key's range, not a finite number, or
// missing reads as the key's first-run value, which takes its place in the store. The
// layout index alone reads a missing key as the store's 0.
class UserData {
public:
    // Created on first use, never deleted.
    static UserData* getInstance();

    // The first-run check: false on the first call ever, after writing every default.
    bool isHaveSaveFile();

    bool getTextVist();
    void setTextVist(bool value);
    int getCurIndex();
    void setCurIndex(int value);
    float getSingle();
    void setSingle(float value);
    float getPk1();
    void setPk1(float value);
    float getPk2();
    void setPk2(float value);
    float getDouble1();
    void setDouble1(float value);
    float getDouble2();
    void setDouble2(float value);
    float getSgScale();
    void setSgScale(float value);
    float getPkScale();
    void setPkScale(float value);
    float getDbScale();
    void setDbScale(float value);

private:
    UserData() = default;
};
