#pragma once
// Typed calls of static Java methods of the host, each looked up afresh by class path,
// method name and signature. A missing class or method, or one that throws, is logged
// and yields the operation's default; nothing is cached between calls.
// Call from a thread the JNI helper can give an environment (the main thread).
// A string argument and a string result cross alike: bytes that are not UTF-8 (a file
// or folder name) as lone surrogates, and the same bytes come back.
#include <string>
#include <vector>

class ZP_JniManage {
public:
    // Created on first use, never destroyed.
    static ZP_JniManage* sharedManage();

    void getStaticMethod(const char* classPath, const char* methodName);
    void getStaticMethodWithInt_P(const char* classPath, const char* methodName, int value);
    void getStaticMethodWithFloat_P(const char* classPath, const char* methodName, float value);
    void getStaticMethodWithDouble_P(const char* classPath, const char* methodName, double value);
    void getStaticMethodWithBool_P(const char* classPath, const char* methodName, bool value);
    void getStaticMethodWithString_P(const char* classPath, const char* methodName, std::string value);

    int getStaticMethodWithInt_R(const char* classPath, const char* methodName);
    bool getStaticMethodWithBool_R(const char* classPath, const char* methodName);
    double getStaticMethodWithDouble_R(const char* classPath, const char* methodName);
    std::string getStaticMethodWithString_R(const char* classPath, const char* methodName);
    std::vector<std::string> getStaticMethodWithStrVector_R(const char* classPath, const char* methodName);
    std::vector<char> getStaticMethodWithCharp_R(const char* classPath, const char* methodName);
    std::vector<int> getStaticMethodWithIntp_R(const char* classPath, const char* methodName);

    double getStaticMethodWithDouble_PR(const char* classPath, const char* methodName, std::string value);

    // Calls the static getter `getterName` ("()Ljava/lang/Object;"), then the instance method
    // `methodName` ("()V") of the same class on the object it returned.
    void getMethod(const char* classPath, const char* getterName, const char* methodName);

private:
    ZP_JniManage() = default;
};
